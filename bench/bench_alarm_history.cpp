// The alarm records page over 1,000,000 stored alarms, offscreen: counts, pages and the CSV export
// through the page's slots, each beside the bare service call of the same run. Run by hand:
//
//   bench_alarm_history [rows]
//
// Prints medians of 9 runs:
//   alarmhist N: count C1 (c1) C2 (c2) page1 P (p) mid M (m) last L (l) ms export E (e) s +X MiB ratio R export-ratio Q
// R is the largest count or page ratio whose bare time is 10 ms or more (page 1 is printed only); Q is E / e;
// X is the peak resident size during the export (VmHWM, reset before it) minus the size before it.

#include "api/api_service.h"
#include "gui/alarm/alarm_export_thread.h"
#include "gui/alarm/alarm_record_form.h"
#include "mc/alarm/mc_alarmrcdmanager.h"
#include "mc/db/mc_groupcommit.h"
#include "records/api_data_alarm.h"
#include "records/api_data_config.h"
#include "support/vym_service_env.h"
#include "ui_alarm_record_form.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <list>
#include <string>
#include <vector>

namespace {

constexpr int kRuns = 9;
constexpr int kUnit = 50000;
constexpr double kFloorMs = 10.0;

double MedianMs(const std::function<void()>& work)
{
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

long long StatusKb(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key)) {
            return line.mid(static_cast<int>(qstrlen(key))).trimmed().split(' ').first().toLongLong();
        }
    }
    return -1;
}

void ResetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly)) {
        refs.write("5");
    }
}

int Fill(int rows)
{
    const QDateTime first(QDate(2025, 1, 1), QTime(0, 0), Qt::UTC);
    for (int start = 0; start < rows; start += kUnit) {
        CDbGroupCommit::Unit unit;
        unit.write = [&, start] {
            for (int i = start; i < std::min(rows, start + kUnit); ++i) {
                CAlarmBean bean;
                bean.m_strSource = "Cam" + std::to_string(i % 16 + 1);
                bean.m_nAlarmType = 0x40001 + i % 4;
                bean.m_nAlarmLevel = i % 5;
                // About one alarm every 3 s; some share a second.
                bean.m_strTime =
                    first.addSecs(i * 3LL - i % 2).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
                bean.m_strDesc = i % 4 == 2 ? "Door, north" : "-1";
                int id = -1;
                if (const int result = CAlarmRcdManager::InsertAlarmRcd(bean, id); result != 0) {
                    return result;
                }
            }
            return 0;
        };
        if (const int result = CDbGroupCommit::Run(unit); result != 0) {
            return result;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rows = argc > 1 ? std::max(1000, std::atoi(argv[1])) : 1000000;
    QTemporaryDir folder;
    if (!folder.isValid()) {
        std::fprintf(stderr, "bench_alarm_history: no temporary folder\n");
        return 1;
    }
    qputenv("VYM_APP_DIR", folder.path().toUtf8());
    qputenv("VYM_ADMIN_PASSWORD", "bench-admin-pass-1");
    ServiceRun service;
    if (service.Start() != 0) {
        std::fprintf(stderr, "bench_alarm_history: the service did not start\n");
        return 1;
    }
    CServiceManager* facade = ServiceRun::Service();
    if (facade->SessionLogin("admin", "bench-admin-pass-1", 1) != 0) {
        std::fprintf(stderr, "bench_alarm_history: no login\n");
        return 1;
    }
    // The rows span weeks: the retention task must not take them while the bench runs.
    CLogParam keep;
    facade->GetSysConfig(102, &keep);
    keep.m_nAlarmKeepTime = 3;
    if (facade->SetSysConfig(102, &keep) != 0) {
        std::fprintf(stderr, "bench_alarm_history: the records' keeping time was not set\n");
        return 1;
    }
    QElapsedTimer fillTimer;
    fillTimer.start();
    if (Fill(rows) != 0) {
        std::fprintf(stderr, "bench_alarm_history: the rows were not stored\n");
        return 1;
    }
    std::fprintf(stderr, "bench_alarm_history: %d rows stored in %.1f s\n", rows,
                 static_cast<double>(fillTimer.elapsed()) / 1000.0);

    int result = 0;
    {
        AlarmRecordForm page;
        page.resize(1127, 706);
        page.ResetForUser();
        page.ResetTab(AlarmRecordForm::kHistoryTab);
        Ui::AlarmRecordForm* ui = page.GetUi();
        unsigned int count = 0;

        // Counts: the page's Query against the bare count.
        const double c1Page = MedianMs([&] { ui->queryBtn->click(); });
        const double c1 = MedianMs([&] { facade->AlarmQueryElement("", &count); });
        ui->devNameCheckBox->setChecked(true);
        ui->devNameEdit->setText(QStringLiteral("Cam1"));
        QString condition;
        page.BuildCondition(condition);
        const QByteArray filtered = condition.toUtf8();
        const double c2Page = MedianMs([&] { ui->queryBtn->click(); });
        const double c2 = MedianMs([&] { facade->AlarmQueryElement(filtered.constData(), &count); });
        page.resetBtn_slot();

        // Pages of 20 through the page's slots, each against the bare read of the same rows.
        std::list<CAlarmBean> out;
        const int pages = page.GetPageCount();
        const int mid = std::max(1, pages / 2);
        auto bare = [&](int offset) {
            return MedianMs([&] {
                out.clear();
                facade->AlarmGetElement(offset, 20, out);
            });
        };
        const double pPage = MedianMs([&] { page.homBtnClicked(); });
        const double p = bare(0);
        const double mPage = MedianMs([&] {
            ui->pageEdit->setText(QString::number(mid));
            page.setCurrentPage();
        });
        const double m = bare((mid - 1) * 20);
        const double lPage = MedianMs([&] { page.lastBtnClicked(); });
        const double l = bare((pages - 1) * 20);
        out.clear();
        const int lastRead = facade->AlarmGetElement((pages - 1) * 20, 20, out);
        // The export through the page, against the slices read alone.
        const QString path = QDir(folder.path()).filePath(QStringLiteral("alarms.csv"));
        const long long before = StatusKb("VmRSS:");
        ResetPeak();
        long long peak = 0;
        const double ePage = MedianMs([&] {
            page.ExportTo(path);
            while (page.IsBusy()) {
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
            }
            peak = std::max(peak, StatusKb("VmHWM:"));
        });
        const double e = MedianMs([&] {
            for (int offset = 0;; offset += static_cast<int>(AlarmExportThread::kSliceRows)) {
                out.clear();
                facade->AlarmGetElement(offset, AlarmExportThread::kSliceRows, out);
                if (out.size() < AlarmExportThread::kSliceRows) {
                    break;
                }
            }
        });
        long long lines = 0;
        QFile written(path);
        if (written.open(QIODevice::ReadOnly)) {
            // Quoted fields hold no line break here, so every LF ends a line.
            while (!written.atEnd()) {
                lines += written.readLine().endsWith('\n') ? 1 : 0;
            }
        }
        if (lines != rows + 1LL) {
            std::fprintf(stderr, "bench_alarm_history: the export holds %lld lines, not %d\n", lines, rows + 1);
            result = 1;
        }
        double ratio = 0;
        const double pairs[][2] = {{c1Page, c1}, {c2Page, c2}, {mPage, m}, {lPage, l}};
        for (const auto& pair : pairs) {
            if (pair[1] >= kFloorMs) {
                ratio = std::max(ratio, pair[0] / pair[1]);
            }
        }
        std::printf(
            "alarmhist %d: count %.1f (%.1f) %.1f (%.1f) page1 %.2f (%.2f) mid %.2f (%.2f) last %.2f (%.2f) ms export "
            "%.2f (%.2f) s +%.1f MiB ratio %.2f export-ratio %.2f\n",
            rows, c1Page, c1, c2Page, c2, pPage, p, mPage, m, lPage, l, ePage / 1000.0, e / 1000.0,
            static_cast<double>(peak - before) / 1024.0, ratio, ePage / e);
    }
    service.Stop();
    return result;
}
