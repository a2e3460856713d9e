#include "support/watch_host.h"

#include <sstream>

#include "shell/dos.h"

namespace watch {

Host::Host(Script recording, std::vector<Step> plan)
    : HeadlessBackend(true), watch_(std::move(recording)), plan_(std::move(plan)) {}

void Host::Present(PC& pc) {
  if (watch_.Shows(pc.Frame())) watch_.Shown(pc.Frame());
}

void Host::FrameStart(PC& pc, uint32_t frame) {
  ++framesRun_;
  if (!watch_.Fast()) {
    if (next_ == plan_.size()) {
      watch_.AskEsc();
    } else if (liveFrames_ >= plan_[next_].After) {
      const Step& s = plan_[next_++];
      if (s.Esc) {
        watch_.AskEsc();
      } else {
        watch_.AskFrame(s.To);
        landing_ = true;
      }
      liveFrames_ = 0;
    }
  }
  watch_.StartFrame(pc, frame, Nanoseconds());
  if (landing_ && !watch_.Fast()) {  // the frame asked for is the one shown
    landing_ = false;
    landings_.push_back(Landing{frame - 1, pc.DisplayMemory()});
  }
  if (!watch_.Fast()) ++liveFrames_;
}

void Host::FrameEnd(PC& pc, uint32_t frame) {
  const ReplayWatch::End e = watch_.EndFrame(frame);
  if (e.FastEnded && landing_) {
    landing_ = false;
    landings_.push_back(Landing{frame, pc.DisplayMemory()});
  }
}

void Host::Attach(std::optional<uint32_t> again) {
  if (!again) return;
  RestartClock();
  watch_.RunAgainTo(*again, 0);
}

Result Watch(const std::filesystem::path& dir, const Script& recording,
             const std::vector<Step>& plan, const std::string& arg) {
  Host host(recording, plan);
  std::ostringstream out;
  Dos dos(dir, out, arg);
  RunSetup setup;
  setup.Seed = recording.Seed;
  Reruns runs(host, dos, setup);
  Result r;
  r.Code = runs.Run([&](PC&, Game&, std::optional<uint32_t> again) { host.Attach(again); });
  r.Out = out.str();
  r.Landings = host.Landings();
  r.Again = runs.Again();
  r.FramesRun = host.FramesRun();
  return r;
}

}  // namespace watch
