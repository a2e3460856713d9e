// The program run: module start-up, the start-up sequence, the main loop and
// the shutdown.
#pragma once

#include <string>

struct Game;

// The one-line credit at a normal end.
extern const char* const CreditLine;

// Runs the whole program and returns its exit code. Every stop of the program
// (Esc, a handled failure, a fatal run-time error, the arcsine's domain stop)
// comes back here with its text written, the timer unhooked and text mode back.
int RunProgram(Game& g);

// The three stages of RunProgram, for benchmarks and tests that drive frames
// one by one. They throw what RunProgram catches (RunError, ProgramStop, ...).
// StartProgram: the module start-up and the start-up sequence.
// RunFrame: one pass of the main loop; false when the player ended the game.
// StopProgram: the shutdown, with its log lines and closing text.
void StartProgram(Game& g);
bool RunFrame(Game& g);
void StopProgram(Game& g);

// The program as steps, for a host whose own loop calls in once per frame
// (the host session of the window and the page): the first step is the module start-up and the
// start-up sequence, each further step one frame, and the step whose frame
// ends the game runs the shutdown too. Every stop is handled as in RunProgram.
struct ProgramRun {
  bool Started = false;
  bool Ended = false;
  int ExitCode = 0;
};

// One step; false once the program has ended, with run.ExitCode set.
bool StepProgram(Game& g, ProgramRun& run);

// The per-frame input: the mouse, at most one key, Shift, Ctrl and Alt.
void SampleInput(Game& g);

// Reads "ep\bgpic.ep" into the background page: its 14-byte header skipped,
// always 320 x 200 pixels. False when the file cannot be opened; a file that
// ends early is run-time error 100.
bool LoadBackground(Game& g);

// Seeds the generator from the time of day, or from the machine's fixed seed.
void Randomize(Game& g);
