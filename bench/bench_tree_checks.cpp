// Checking in a camera tree: one group of 1,600 cameras in an offscreen view, checked by its box,
// restored from the camera ids and from the panel's saved values, and unchecked. Prints the
// milliseconds of each, the median of five runs. Run by hand: bench_tree_checks [cameras].

#include "gui/common/tree_model.h"
#include "gui/common/tree_node.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTreeView>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

// With five runs, index 2 of the sorted times is the true median, the third value.
constexpr int kRuns = 5;

// prepare runs before the timer starts on each run, so only work is timed. It resets the checks so
// every run starts from the same state.
double MedianMs(const std::function<void()>& prepare, const std::function<void()>& work)
{
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
        prepare();
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    // Set unconditionally, so it overrides any platform chosen in the environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A non-numeric argument makes atoi return 0, and any result below one is raised to 1.
    const int cameras = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1600;

    QTreeView view;
    TreeModel model(&view, true);
    TreeNode pattern(nullptr);
    // One pattern node is refilled before each AddNode. First the group, valued 1, goes in at the
    // top level, then each camera goes under it.
    pattern.GetBean().m_oValue = 1;
    pattern.GetBean().m_strText = QStringLiteral("Site");
    TreeNode* group = model.AddNode(&pattern, nullptr);
    QList<unsigned long long> ids;
    // values starts with the group's value 1 and then lists every camera id. ids holds only the
    // camera ids.
    QList<QVariant> values{QVariant(1)};
    for (int i = 0; i < cameras; ++i) {
        const unsigned long long id = (1ULL << 32) | static_cast<unsigned int>(100 + i);
        pattern.GetBean().m_oValue = id;
        pattern.GetBean().m_strText = QStringLiteral("Camera %1").arg(i);
        model.AddNode(&pattern, group);
        ids << id;
        values << QVariant(id);
    }
    model.Refresh();
    view.setModel(&model);
    // The group was the only top-level node added, so it sits at row 0, column 0.
    const QModelIndex groupIndex = model.index(0, 0);
    const auto none = [&model] { model.SetCheckedIds({}); };
    // Checks through the group's check box in the same way a click in the view would set it.
    const auto all = [&model, &groupIndex] { model.setData(groupIndex, Qt::Checked, Qt::CheckStateRole); };

    std::printf("%d cameras, median of %d runs\n", cameras, kRuns);
    std::printf("check the group      %9.2f ms\n", MedianMs(none, all));
    std::printf("restore the ids      %9.2f ms\n", MedianMs(none, [&] { model.SetCheckedIds(ids); }));
    std::printf("restore the values   %9.2f ms\n", MedianMs(none, [&] { model.SetCheckedValues(values); }));
    // This uses all as the prepare step, so every run unchecks a fully checked group.
    std::printf("uncheck the group    %9.2f ms\n",
                MedianMs(all, [&] { model.setData(groupIndex, Qt::Unchecked, Qt::CheckStateRole); }));
    return 0;
}
