// The export loop: two bitmaps take turns, so that a run that faults halfway leaves the last good
// picture whole for the frame to repeat.
#include "animation/animationexport.h"

#include "animation/animationfile.h"
#include "formula/fktint.h"
#include "plot/bitmap.h"

#include <memory>

AnimationExportReport ExportAnimation(PlotRunInput input, const std::vector<double>& params, const std::string& path,
                                      int delayMs, const AnimationProgress& progress,
                                      std::optional<AnimationFormat> format)
{
    AnimationExportReport report;
    Bitmap bitmaps[2];
    int good = -1;           // the bitmap holding the last good picture
    std::size_t waiting = 0; // leading faulted frames, waiting for the first good picture
    std::unique_ptr<AnimationFile> file;
    for (std::size_t frame = 0; frame < params.size(); ++frame) {
        const int drawing = good == 0 ? 1 : 0;
        input.paramValue = params[frame];
        try {
            RunPlotInto(bitmaps[drawing], input);
            good = drawing;
        } catch (const ArithmeticFault& fault) {
            if (report.faulted++ == 0) {
                report.firstFaultP = params[frame];
                report.firstFault = fault.what();
            }
        }
        if (good < 0) {
            ++waiting;
        } else {
            const PixelView view = ViewOf(bitmaps[good]);
            if (!file)
                file = OpenAnimationFile(path, view.width, view.height, delayMs, format);
            if (!file) {
                report.failure = "unknown file format";
                return report;
            }
            for (; waiting > 0; --waiting)
                file->AddFrame(view);
            file->AddFrame(view);
        }
        if (progress && !progress(frame + 1, params.size())) {
            report.cancelled = true;
            return report;
        }
    }
    if (file)
        report.failure = file->Finish();
    return report;
}
