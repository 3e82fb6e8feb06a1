// A user logged in over the loopback quote server's default market, in the
// process's fuzz folder (FuzzWorld.h), for the targets whose stores need
// merchs; their folder's "libs" names calchubharness and peers.
#pragma once

#include <memory>

#include "CalchubHarness.h"
#include "FuzzWorld.h"
#include "QuoteServer.h"

struct FuzzLoggedInWorld {
  peers::QuoteServer server;
  std::unique_ptr<calchubtest::CCalchubHarness> harness;
  std::unique_ptr<calchubtest::CFrameStandIn> frame;
  bool ready = false;  // logged in, with a user name
};

// The logged-in world, made in FuzzFolder() on the first call. `release` (the
// target's stores over the centre) runs at the process's end before the
// centre and the server stop; only the first call's is kept.
inline FuzzLoggedInWorld& TheFuzzLoggedInWorld(void (*release)() = nullptr) {
  static void (*s_release)() = release;
  static FuzzLoggedInWorld* w = [] {
    FuzzFolder();
    // never destroyed: its parts end in order at exit, before the folder goes
    auto* world = new FuzzLoggedInWorld;
    static FuzzLoggedInWorld* s_world = world;
    std::atexit([] {
      if (s_release) s_release();
      s_world->frame.reset();
      s_world->harness.reset();
      s_world->server.Stop();
    });
    if (!world->server.Start()) return world;
    world->harness = std::make_unique<calchubtest::CCalchubHarness>();
    CAbsCenterManager& center = world->harness->Center();
    world->frame = std::make_unique<calchubtest::CFrameStandIn>(center);
    world->ready = calchubtest::LogInToQuoteServers(center, {&world->server}, *world->frame) &&
                   !center.GetUserName().IsEmpty();
    return world;
  }();
  return *w;
}
