// Progress of a long plotting run on standard error, for a terminal only: render, measure, the
// runs behind --fit and animate's first frame show the samples done, one line redrawn.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

// Whether standard error is a terminal: progress is shown there only.
bool StandardErrorIsTerminal();

// Whether Ctrl+C has asked the runs to stop (only while an InterruptibleDrawing lives).
bool InterruptAsked();

// While a picture is drawn, Ctrl+C stops the run instead of the process, so that it ends with a
// message and nothing written; while it is written, Ctrl+C ends the process as usual (the
// temporary file goes with it).
class InterruptibleDrawing {
public:
    InterruptibleDrawing();
    ~InterruptibleDrawing();
    InterruptibleDrawing(const InterruptibleDrawing&) = delete;
    InterruptibleDrawing& operator=(const InterruptibleDrawing&) = delete;

private:
    void (*previous_)(int);
};

// The progress line of a command: "\rrosettarium-cli COMMAND: DONE of TOTAL samples (PERCENT %)".
std::string ProgressLine(const std::string& command, std::int64_t done, std::int64_t total);

// The samples drawn so far, shown once a run has taken half a second, when the share grows; the
// line is cleared at the end. Shown only when terminal is set (standard error a terminal, unless
// told otherwise).
class SampleProgress {
public:
    explicit SampleProgress(std::string command);
    SampleProgress(std::string command, bool terminal);
    ~SampleProgress();
    SampleProgress(const SampleProgress&) = delete;
    SampleProgress& operator=(const SampleProgress&) = delete;

    // A run's watch calls this; false once Ctrl+C stopped the runs.
    bool Update(std::int64_t done, std::int64_t total);
    // Update as a run's progress callback.
    std::function<bool(std::int64_t, std::int64_t)> Callback();
    // Update for part `part` of `parts` runs of the same size (the frames behind animate --fit).
    std::function<bool(std::int64_t, std::int64_t)> Callback(std::size_t part, std::size_t parts);
    bool Shown() const { return shown_; }

private:
    std::string command_;
    bool terminal_;
    bool shown_ = false;
    int percent_ = -1;
    std::chrono::steady_clock::time_point start_;
};
