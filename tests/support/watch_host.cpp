/*
 * Plays a recording in a host session under a simulated clock, following a plan of seeks and frame
 * steps that ends with Escape. Each pass of the loop presses what the plan calls for, if the
 * session is ready for it, then advances the session. Where a seek lands, the frame and screen
 * shown are recorded.
 */
#include "support/watch_host.h"

#include <sstream>

#include "platform/session/host_session.h"
#include "shell/dos.h"
#include "support/fake_view.h"

namespace watch {

namespace {

void Press(HostSession& s, HostKey key) {
  s.KeyDown(PressOf(key, TranslateKeyDown(key, 0, {}), false));
}

}  // namespace

Result Watch(const std::filesystem::path& dir, const Script& recording,
             const std::vector<Step>& plan, const std::string& arg) {
  std::ostringstream out;
  Dos dos(dir, out, arg);
  SessionSetup setup;
  setup.Seed = recording.Seed;
  setup.Replay = recording;
  fake::View view;
  HostSession session(view, dos, std::move(setup), 0);
  view.Session = &session;
  Press(session, HostKey::F9);  // paused from the start: the frames go one by one

  Result r;
  size_t next = 0;
  // Counts the frame steps since the last landing, which is what a step's After is measured
  // against.
  uint32_t live = 0;
  bool landing = false;
  bool escaped = false;
  uint64_t now = 0;
  while (!session.Ended()) {
    const ReplayWatch& w = session.Watch();
    if (!escaped && !w.Fast() && !w.Asked()) {
      if (landing) {
        landing = false;
        live = 0;
        r.Landings.push_back(Landing{session.ShownFrame(), view.Screen});
      }
      // The end of the plan is tested first, so plan[next] is not read past it.
      if (next == plan.size() || (live >= plan[next].After && plan[next].Esc)) {
        Press(session, HostKey::Escape);  // resumes, and ends the replay or the game
        escaped = true;
      } else if (live >= plan[next].After) {
        session.SeekTo(plan[next++].To);
        landing = true;
      } else {
        if (!session.Frozen()) Press(session, HostKey::F9);  // the replay's end resumed
        Press(session, HostKey::F6);
        ++live;
      }
    }
    // Time jumps to the wake time without waiting, and never goes back.
    if (std::optional<uint64_t> wake = session.WakeAt(); wake && *wake > now) now = *wake;
    session.Advance(now);
  }
  r.Code = session.ExitCode();
  r.Out = out.str();
  r.Again = session.RunsAgain();
  r.FramesRun = session.FramesRun();
  return r;
}

}  // namespace watch
