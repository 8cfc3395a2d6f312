// Saving an animation: the frames of one pass drawn by the plotting run and written to an
// animation file, shared by the window (on a worker thread) and rosettarium-cli. Free of Qt.
// A frame whose run faults repeats the frame before it, as the window keeps its last picture.
#pragma once

#include "animation/animationfile.h"
#include "plotting/plotrun.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct AnimationExportReport {
    std::string failure;     // why the file could not be written; "" otherwise
    bool cancelled = false;  // the progress callback asked to stop: nothing was written
    std::size_t faulted = 0; // frames whose run faulted
    double firstFaultP = 0;  // P of the first of them
    std::string firstFault;  // its fault's message
    // Every frame faulted: nothing was written.
    bool AllFaulted(std::size_t frames) const { return faulted == frames; }
};

// Told after each frame how many of all are done; returns false to cancel.
using AnimationProgress = std::function<bool(std::size_t done, std::size_t total)>;
// Told while a frame is drawn how many of its samples are done, as a run's watch is; returns false
// to cancel.
using FrameSampleProgress = std::function<bool(std::int64_t done, std::int64_t total)>;

// Draws input at every P of params (in order) and writes the frames, delayMs each, to path in
// format, by default the one its name asks for. Leading frames that fault take the first picture that does not. A
// failure, a cancel or frames that all fault leave nothing at path. Uses the calling thread's
// interpreter and plotting library.
AnimationExportReport ExportAnimation(PlotRunInput input, const std::vector<double>& params, const std::string& path,
                                      int delayMs, const AnimationProgress& progress,
                                      std::optional<AnimationFormat> format = std::nullopt,
                                      const FrameSampleProgress& samples = {});
