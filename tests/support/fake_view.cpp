/*
 * Plays the part of a window and drives a host session by a clock that the test controls. Host
 * builds the session on a copy of the game data and moves Now to each moment the session asks for,
 * while View records what it is given and answers capture requests straight back to the session.
 * The view needs its link to the session before a capture is asked for; Host's constructor sets it
 * last.
 */
#include "support/fake_view.h"

#include "support/fixture.h"

namespace fake {

bool View::OpenPicture(bool graphics) {
  Open = graphics;
  return true;
}

void View::Show(const Page& screen, const ColourTable& colours, const RgbPicture* overlaid) {
  ++Shown;
  Screen = screen;
  Overlaid = overlaid != nullptr;
  if (overlaid)
    Picture = *overlaid;
  else
    ScreenToRgb(screen, colours, Picture);
}

void View::Capture(bool on) {
  ++CaptureAsks;
  // A refusal applies to switching on; switching off is confirmed even then.
  if (Refuses && on) {
    Session->CaptureRefused();
    return;
  }
  Session->CaptureChanged(on);
}

FileResult View::SavePng(const std::string& name, const Page&, const ColourTable&) {
  // insert takes the name even if the write then fails, so a second try reports Exists.
  if (!Existing.insert(name).second) return FileResult::Exists;
  LastFile = FileReportOn(Dir + "/" + name, FailsWith);
  if (LastFile.Failed) return FileResult::Failed;
  Pngs.push_back(name);
  return FileResult::Written;
}

FileResult View::StartGif(const std::string& name) {
  if (!MakesGifs) return FileResult::NotHere;
  if (!Existing.insert(name).second) return FileResult::Exists;
  LastFile = FileReportOn(Dir + "/" + name, FailsWith);
  if (LastFile.Failed) return FileResult::Failed;
  Gifs.push_back(name);
  return FileResult::Written;
}

void View::AddGifFrame(const Page&, const ColourTable&) {
  if (GifFramesFail) {
    LastFile.Failed = true;
    LastFile.Reason = "No space left on device";
    return;
  }
  ++GifFrames;
  ++LastFile.Frames;
}

void View::StopGif() {
  ++GifStops;
}

Host::Host(const std::string& name, SessionSetup setup)
    : Dir(fixture::GameDataCopy(name)), Services(std::make_unique<Dos>(Dir, Out, "")) {
  Session = std::make_unique<HostSession>(Shown, *Services, std::move(setup), Now);
  Shown.Session = Session.get();
}

bool Host::RunTo(uint32_t frame) {
  while (Frame() < frame) {
    const std::optional<uint64_t> wake = Session->WakeAt();
    if (!wake) return false;
    // The clock never runs back: a wake time already past is served at the present Now.
    if (*wake > Now) Now = *wake;
    if (!Session->Advance(Now)) return false;
  }
  return true;
}

void Host::Wait(uint64_t ns) {
  const uint64_t until = Now + ns;
  for (;;) {
    const std::optional<uint64_t> wake = Session->WakeAt();
    if (!wake || *wake > until) break;
    if (*wake > Now) Now = *wake;
    if (!Session->Advance(Now)) break;
  }
  // The full time passes even if the session ended or had nothing to do.
  Now = until;
}

void Host::Key(HostKey key, char32_t ch, bool repeat, KeyModifiers mods) {
  const KeyResult r = TranslateKeyDown(key, ch, mods);
  Session->KeyDown(PressOf(key, r, repeat));
  // One byte is enough for ASCII only, so other characters send no text.
  if (r.Action == KeyAction::AwaitText && ch > 0 && ch < 0x80)
    Session->Text(std::string(1, static_cast<char>(ch)));  // what the host's text gives
}

void Host::Land() {
  while (Session->Watch().Asked() || Session->Watch().Fast()) {
    if (!Session->Advance(Now)) return;
  }
}

}  // namespace fake
