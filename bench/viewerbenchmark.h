#pragma once

#include "bench/benchreport.h"

#include <QTemporaryDir>

// The datasheet viewer on a generated A4 datasheet at the highest zoom: a
// page turn and a zoom step, each until the view is painted, and the peak
// memory of the process while it views; then how far the memory grows while
// pages of huge JPEG images are zoomed and turned. Run before anything else
// in the process, so that the peak is the viewer's.
class ViewerBenchmark
{
public:
    ViewerBenchmark(int runs, BenchReport &report);
    void run();

private:
    void measureHugeImages();
    // Four A4 pages as a datasheet has them: text, a table, a curve drawn
    // with many points and a photograph.
    bool writeDatasheet(const QString &path);

    int m_runs;
    BenchReport &m_report;
    QTemporaryDir m_dir;
};
