// Entry points of the test plug-in.
extern "C" int QtPlugAnswer() { return 42; }

extern "C" const char* QtPlugName() { return "qtbasetestplug"; }
