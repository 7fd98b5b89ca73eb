// The file management page over its folder and the maintenance page's export and import, on the real
// service.
#include "api/api_service.h"
#include "gui/settings/file_tree.h"
#include "gui/settings/my_file_select.h"
#include "mc/db/mc_manager.h"
#include "gui/settings/settings_test_env.h"
#include "gui/settings/sys_config_maintenance.h"
#include "gui/settings/sys_config_material.h"
#include "gui/settings/sys_config_page.h"
#include "gui/settings/vy_sort_filter.h"
#include "records/api_data_config.h"
#include "records/api_data_user.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QApplication>
#include <QDialog>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <functional>
#include <list>
#include <utility>

#include <gtest/gtest.h>

namespace {

// Fixture for the file management page. Each test starts with no recorded URL opens and with
// m_strFolder set to AppPath("File"), the folder that the first test expects the page to create
// and show when it is constructed.
class SettingsFilesTest : public SettingsTest
{
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        UrlRecorder::Clear();
        m_strFolder = AppPath(QStringLiteral("File"));
    }

    // Creates every missing parent folder first, so a nested path such as "/box/inner.txt" needs
    // one call. The result is true only when the open succeeded and every byte was written. The
    // tests also use it to put a plain file where a folder is expected.
    static bool WriteFile(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

    // Yields "<missing>" rather than an empty array when the file cannot be opened, so an absent
    // file and an empty file compare differently in the expectations.
    static QByteArray ReadFile(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // The page's list once the model has read the folder.
    FileTree* LoadedTree(SysConfigMaterial& page)
    {
        auto* tree = page.findChild<FileTree*>(QStringLiteral("treeView"));
        VySortFilter* model = page.GetModel();
        const QModelIndex root = tree->rootIndex();
        // QFileSystemModel reads folders asynchronously. If the root has no rows yet or still
        // reports more to fetch, the fetch is requested and the helper waits for directoryLoaded,
        // bounded by ScaledBound(5000). The wait's result is not checked, so a load that is too
        // slow only shows later as invalid indexes.
        if (model->rowCount(root) == 0 || model->canFetchMore(root)) {
            QSignalSpy loaded(model, &QFileSystemModel::directoryLoaded);
            model->fetchMore(root);
            loaded.wait(ScaledBound(5000));
        }
        return tree;
    }

    // Selects the entries of these names (whole rows) in the list's root folder.
    void Select(SysConfigMaterial& page, const QStringList& names)
    {
        // The folder is loaded before any lookup so that model->index(path) can resolve the names
        // to rows.
        FileTree* tree = LoadedTree(page);
        VySortFilter* model = page.GetModel();
        for (const QString& name : names) {
            // Names are relative to m_strFolder and may hold a slash, as "link/victim.txt" in the
            // link tests does.
            const QModelIndex index = model->index(QDir(m_strFolder).absoluteFilePath(name));
            // A fatal assertion in a void helper returns only from Select; the calling test
            // carries on after the failure is recorded.
            ASSERT_TRUE(index.isValid()) << qPrintable(name);
            // Select adds to what is already selected, so several names build one selection, and
            // Rows selects the whole row rather than only the name cell.
            tree->selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }

    // Runs call and answers every box it opens: a notice with OK, a question with yes. The texts shown,
    // a question's with "?" in front; with a name each notice is grabbed first.
    static QStringList Boxes(const std::function<void()>& call, bool yes, const QString& grabAs = QString())
    {
        QStringList texts;
        // The timer runs on the test's thread. It still fires while call() is blocked in a modal
        // box's own event loop, which is how it reaches boxes that the click opens synchronously.
        // It stops when Boxes returns because it is local.
        QTimer probe;
        probe.setInterval(10);
        QObject::connect(&probe, &QTimer::timeout, [&texts, yes, grabAs] {
            // Ticks with no visible modal QDialog do nothing, so the probe can idle before,
            // between and after boxes.
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible()) {
                return;
            }
            auto* body = box->findChild<QWidget*>(QStringLiteral("body"));
            auto* label = body != nullptr ? body->findChild<QLabel*>(QStringLiteral("label")) : nullptr;
            // A box without the "body" child or its "label" is recorded as "<no text>", so the
            // mismatch shows up in the expected list.
            const QString text = label != nullptr ? label->text() : QStringLiteral("<no text>");
            // A box counts as a notice only when it shows a visible "OK" button; any other box is
            // treated as a question.
            QPushButton* ok = Shown(box, QStringLiteral("OK"));
            if (ok == nullptr) {
                texts.append(QLatin1Char('?') + text);
                QPushButton* answer = Shown(box, yes ? QStringLiteral("Yes") : QStringLiteral("No"));
                // When neither Yes nor No is visible, reject() still closes the box, so call() is
                // not left blocked forever.
                answer != nullptr ? answer->click() : box->reject();
                return;
            }
            if (!grabAs.isEmpty()) {
                // The grab is taken before OK is clicked, while the notice is still on screen.
                GrabShipped(box, grabAs);
            }
            texts.append(text);
            // Texts are appended in the order the boxes appear. For Delete this puts the question
            // before the notice that follows it.
            ok->click();
        });
        probe.start();
        // Only boxes that open while call() runs are seen; a box that opens after it returns is
        // not answered here.
        call();
        return texts;
    }

    // Matches the exact button text among visible buttons only. A box may carry buttons it does
    // not show, and those are skipped.
    static QPushButton* Shown(QWidget* box, const QString& text)
    {
        for (QPushButton* button : box->findChildren<QPushButton*>()) {
            if (button->isVisible() && button->text() == text) {
                return button;
            }
        }
        return nullptr;
    }

    // QFileInfo::exists follows links, so a link whose target is gone would count as absent. The
    // isSymLink check counts the link itself.
    static bool Present(const QString& path) { return QFileInfo(path).isSymLink() || QFileInfo::exists(path); }

    // Enabled state of Import, Export and Delete, in that order, compared against three-element
    // lists.
    static QList<bool> ToolsOn(SysConfigMaterial& page)
    {
        return {ButtonText(&page, QStringLiteral("Import"))->isEnabled(),
                ButtonText(&page, QStringLiteral("Export"))->isEnabled(),
                ButtonText(&page, QStringLiteral("Delete"))->isEnabled()};
    }

    QString m_strFolder;
};

}  // namespace

TEST_F(SettingsFilesTest, TheFolderIsMadeAndListedByNameAndSize)
{
    // The folder must be absent before the page exists, so the isDir check below proves the
    // constructor made it.
    ASSERT_FALSE(QFileInfo::exists(m_strFolder));
    SysConfigMaterial page;
    EXPECT_TRUE(QFileInfo(m_strFolder).isDir());
    // Both sides are cleaned so that a trailing slash in the edit, as Browse writes one, does not
    // break the comparison.
    EXPECT_EQ(QDir::cleanPath(Edit(&page, 0)->text()), QDir::cleanPath(m_strFolder));
    VySortFilter* model = page.GetModel();
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Name"));
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Size"));
    // The Size header's alignment is compared as the raw integer of its Qt flags.
    EXPECT_EQ(model->headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), 132);
    auto* tree = page.findChild<FileTree*>(QStringLiteral("treeView"));
    // Columns 2 and 3 of the model are hidden, which leaves only name and size in the list.
    EXPECT_TRUE(tree->isColumnHidden(2));
    EXPECT_TRUE(tree->isColumnHidden(3));
}

TEST_F(SettingsFilesTest, AMissingFolderIsMadeAndOneThatCannotBeShowsNothing)
{
    // Stores a folder under setting 300, which the page takes as its folder, as the root checks
    // below show. The ASSERT inside the lambda returns only from the lambda.
    const auto store = [this](const QString& folder) {
        std::string path = folder.toStdString();
        ASSERT_EQ(Service()->SetSysConfig(300, &path), 0);
    };
    // Yields an empty string when the tree is not on the page's model or has no valid root, so
    // "shows nothing" differs from every real path.
    const auto rootPath = [](SysConfigMaterial& page) {
        auto* tree = page.findChild<FileTree*>(QStringLiteral("treeView"));
        return tree->model() == page.GetModel() && tree->rootIndex().isValid()
                   ? QDir::cleanPath(page.GetModel()->filePath(tree->rootIndex()))
                   : QString();
    };

    // A stored folder whose parent is gone.
    const QString deep = AppPath(QStringLiteral("Gone/Deeper/File"));
    // Neither "Gone" nor "Deeper" exists, so the page has to create the whole chain, not just the
    // last level.
    store(deep);
    {
        SysConfigMaterial page;
        EXPECT_TRUE(QFileInfo(deep).isDir());
        EXPECT_EQ(rootPath(page), QDir::cleanPath(deep));
        EXPECT_EQ(ToolsOn(page), (QList<bool>{true, true, true}));

        // "Default" with no File/ folder yet.
        ASSERT_FALSE(QFileInfo::exists(m_strFolder));
        // A yes answer is prepared before the click, for any question that "Default" raises.
        AnswerQuestion(true);
        ButtonText(&page, QStringLiteral("Default"))->click();
        EXPECT_TRUE(QFileInfo(m_strFolder).isDir());
        EXPECT_EQ(rootPath(page), QDir::cleanPath(m_strFolder));
    }

    // A folder that cannot be made (a file where its parent should be): an empty list, no tools.
    ASSERT_TRUE(WriteFile(AppPath(QStringLiteral("Blocked")), "file"));
    const QString blocked = AppPath(QStringLiteral("Blocked/File"));
    store(blocked);
    SysConfigMaterial page;
    auto* tree = page.findChild<FileTree*>(QStringLiteral("treeView"));
    EXPECT_EQ(tree->model()->rowCount(tree->rootIndex()), 0);
    EXPECT_EQ(ToolsOn(page), (QList<bool>{false, false, false}));
    // With no folder, the edit still shows the stored path even though the list is empty and the
    // tools are off.
    EXPECT_EQ(QDir::cleanPath(Edit(&page, 0)->text()), QDir::cleanPath(blocked));

    // "Browse..." to a new folder makes it and lists it.
    const QString chosen = AppPath(QStringLiteral("New/Chosen"));
    // The chooser seam returns chosen without opening a dialog. That folder does not exist yet, so
    // Browse has to create it and turn the tools back on.
    SysConfigSeams::SetFolderChooser([&](QWidget*, const QString&, const QString&) { return chosen; });
    ButtonText(&page, QStringLiteral("Browse..."))->click();
    EXPECT_TRUE(QFileInfo(chosen).isDir());
    EXPECT_EQ(rootPath(page), QDir::cleanPath(chosen));
    EXPECT_EQ(ToolsOn(page), (QList<bool>{true, true, true}));
}

TEST_F(SettingsFilesTest, ImportKeepsTopLevelFilesAndMergesFolders)
{
    // The page exists before the files are written, so the listed folder is already being watched
    // when the import runs.
    SysConfigMaterial page;
    ASSERT_TRUE(WriteFile(m_strFolder + QStringLiteral("/same.txt"), "kept"));
    ASSERT_TRUE(WriteFile(m_strFolder + QStringLiteral("/box/inner.txt"), "old inner"));
    ASSERT_TRUE(WriteFile(m_strFolder + QStringLiteral("/box/only-here.txt"), "here"));
    const QString outside = AppPath(QStringLiteral("Outside"));
    ASSERT_TRUE(WriteFile(outside + QStringLiteral("/same.txt"), "incoming"));
    ASSERT_TRUE(WriteFile(outside + QStringLiteral("/new.txt"), "new"));
    ASSERT_TRUE(WriteFile(outside + QStringLiteral("/box/inner.txt"), "new inner"));
    // A link to its own folder inside the imported one.
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/box"), outside + QStringLiteral("/box/again")));

    SysConfigSeams::SetOpenFilesChooser([&](QWidget*, const QString& caption, const QString&, const QString&) {
        EXPECT_EQ(caption, QStringLiteral("Import Files"));
        return QStringList{outside + QStringLiteral("/same.txt"), outside + QStringLiteral("/new.txt"),
                           outside + QStringLiteral("/box")};
    });
    QPushButton* import = ButtonText(&page, QStringLiteral("Import"));
    // Only same.txt is refused: it is one of the three chosen entries and already exists at top
    // level. The folder "box" merges, and inside it the incoming inner.txt replaces the old one
    // while only-here.txt stays, as the reads below confirm.
    EXPECT_EQ(Boxes([import] { import->click(); }, false),
              QStringList{QStringLiteral("Not copied: 1 of 3 entries. Existing files are not replaced.")});
    EXPECT_EQ(ReadFile(m_strFolder + QStringLiteral("/same.txt")), QByteArray("kept"));
    EXPECT_EQ(ReadFile(m_strFolder + QStringLiteral("/new.txt")), QByteArray("new"));
    EXPECT_EQ(ReadFile(m_strFolder + QStringLiteral("/box/inner.txt")), QByteArray("new inner"));
    EXPECT_EQ(ReadFile(m_strFolder + QStringLiteral("/box/only-here.txt")), QByteArray("here"));
    EXPECT_FALSE(QFileInfo::exists(m_strFolder + QStringLiteral("/box/again")));
}

TEST_F(SettingsFilesTest, ExportCopiesTheSelectionAndNeverIntoItself)
{
    ASSERT_TRUE(WriteFile(m_strFolder + QStringLiteral("/a.txt"), "a"));
    ASSERT_TRUE(WriteFile(m_strFolder + QStringLiteral("/box/inner.txt"), "inner"));
    const QString target = AppPath(QStringLiteral("Target"));
    ASSERT_TRUE(WriteFile(target + QStringLiteral("/a.txt"), "there"));
    ASSERT_TRUE(WriteFile(target + QStringLiteral("/box/inner.txt"), "old"));
    SysConfigMaterial page;

    // With no selection the page reports through TakeMessages rather than a modal box that Boxes
    // would catch.
    ButtonText(&page, QStringLiteral("Export"))->click();
    EXPECT_EQ(TakeMessages(), QStringList{QStringLiteral("Please select files to export.")});

    Select(page, {QStringLiteral("a.txt"), QStringLiteral("box")});
    QString chosen;
    // chosen is captured by reference, so each click gets whatever chosen holds at that moment.
    SysConfigSeams::SetFolderChooser([&](QWidget*, const QString& caption, const QString&) {
        EXPECT_EQ(caption, QStringLiteral("Select Folder"));
        return chosen;
    });
    chosen = target;
    QPushButton* exportButton = ButtonText(&page, QStringLiteral("Export"));
    const auto exportNow = [exportButton] { exportButton->click(); };
    // a.txt already exists in Target and keeps "there". "box" exists too and merges, with
    // inner.txt replaced by "inner", so 1 of 2 entries is refused.
    EXPECT_EQ(Boxes(exportNow, false),
              QStringList{QStringLiteral("Not copied: 1 of 2 entries. Existing files are not replaced.")});
    EXPECT_EQ(ReadFile(target + QStringLiteral("/a.txt")), QByteArray("there"));
    EXPECT_EQ(ReadFile(target + QStringLiteral("/box/inner.txt")), QByteArray("inner"));

    // Into the selected folder itself: refused at once, nothing made inside it.
    chosen = m_strFolder + QStringLiteral("/box");
    EXPECT_EQ(Boxes(exportNow, false),
              QStringList{QStringLiteral("Not copied: 1 of 2 entries. A folder is not copied into itself.")});
    EXPECT_FALSE(QFileInfo::exists(m_strFolder + QStringLiteral("/box/box")));
    EXPECT_EQ(ReadFile(m_strFolder + QStringLiteral("/box/a.txt")), QByteArray("a"));
    // Once more: both reasons, and the longest notice, in the shipped look.
    UseShippedLook();
    // Running it again now refuses a.txt, which exists in box, as well as box into itself: 2 of 2.
    // The notice lists the existing-file reason before the into-itself reason.
    EXPECT_EQ(Boxes(exportNow, false, QStringLiteral("file-management-copy-notice")),
              QStringList{QStringLiteral("Not copied: 2 of 2 entries. Existing files are not replaced. A folder is not "
                                         "copied into itself.")});
}

TEST_F(SettingsFilesTest, DeleteAsksAndLeavesAFolderThatHoldsFiles)
{
    ASSERT_TRUE(WriteFile(m_strFolder + QStringLiteral("/a.txt"), "a"));
    ASSERT_TRUE(WriteFile(m_strFolder + QStringLiteral("/full/inner.txt"), "inner"));
    ASSERT_TRUE(QDir().mkpath(m_strFolder + QStringLiteral("/empty")));
    SysConfigMaterial page;
    // With an empty selection there is no question, only a message.
    ButtonText(&page, QStringLiteral("Delete"))->click();
    EXPECT_EQ(TakeMessages(), QStringList{QStringLiteral("Please select files to delete.")});

    Select(page, {QStringLiteral("a.txt"), QStringLiteral("full"), QStringLiteral("empty")});
    QPushButton* remove = ButtonText(&page, QStringLiteral("Delete"));
    const auto removeNow = [remove] { remove->click(); };
    const QString question = QStringLiteral("?Do you want to delete the files?");
    // Answered No, only the question appears, marked with "?", and nothing is removed.
    EXPECT_EQ(Boxes(removeNow, false), QStringList{question});
    EXPECT_TRUE(QFileInfo::exists(m_strFolder + QStringLiteral("/a.txt")));

    // Answered yes, a.txt and "empty" go, and "full" stays because it holds inner.txt, so the
    // count is 1 of 3.
    EXPECT_EQ(Boxes(removeNow, true),
              (QStringList{question, QStringLiteral("Not deleted: 1 of 3 entries. Only empty folders are deleted.")}));
    EXPECT_FALSE(QFileInfo::exists(m_strFolder + QStringLiteral("/a.txt")));
    EXPECT_FALSE(QFileInfo::exists(m_strFolder + QStringLiteral("/empty")));
    EXPECT_EQ(ReadFile(m_strFolder + QStringLiteral("/full/inner.txt")), QByteArray("inner"));
}

TEST_F(SettingsFilesTest, DeleteRemovesALinkItselfAndNothingItLeadsTo)
{
    UseShippedLook();
    const QString outside = AppPath(QStringLiteral("Outside"));
    const QString refused = QStringLiteral("Nothing behind a link is deleted.");
    // Each case lists its selection, the names among "link" and "filelink" expected to be removed,
    // and the notices expected after the delete question.
    const struct {
        const char* name;
        QStringList selected;  // inside the folder shown
        QStringList gone;
        QStringList notices;
    } cases[] = {
        {"a file in a linked outside folder",
         {QStringLiteral("link/victim.txt")},
         {},
         {QStringLiteral("Not deleted: 1 of 1 entries. ") + refused}},
        {"a link to a folder", {QStringLiteral("link")}, {QStringLiteral("link")}, {}},
        {"a link to a folder and a file in it",
         {QStringLiteral("link"), QStringLiteral("link/victim.txt")},
         {QStringLiteral("link")},
         {QStringLiteral("Not deleted: 1 of 2 entries. ") + refused}},
        {"a link to a file", {QStringLiteral("filelink")}, {QStringLiteral("filelink")}, {}},
        {"a file behind a link and a folder that holds files",
         {QStringLiteral("link/victim.txt"), QStringLiteral("full")},
         {},
         {QStringLiteral("Not deleted: 2 of 2 entries. ") + refused +
          QStringLiteral(" Only empty folders are deleted.")}},
    };
    // Each case rebuilds the victim file, the "sub" folder, full/inner.txt and both links. A fresh
    // page each time starts with no selection.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteFile(outside + QStringLiteral("/victim.txt"), "victim"));
        ASSERT_TRUE(QDir().mkpath(outside + QStringLiteral("/sub")));
        ASSERT_TRUE(WriteFile(m_strFolder + QStringLiteral("/full/inner.txt"), "inner"));
        for (const auto& link : {std::make_pair(QStringLiteral("link"), outside),
                                 std::make_pair(QStringLiteral("filelink"), outside + QStringLiteral("/victim.txt"))}) {
            const QString path = m_strFolder + QLatin1Char('/') + link.first;
            // A link is made only when nothing stands at its path, since QFile::link fails on an
            // existing path. This recreates a link only after an earlier case removed it.
            ASSERT_TRUE(Present(path) || QFile::link(link.second, path));
        }
        SysConfigMaterial page;
        Select(page, c.selected);
        QPushButton* remove = ButtonText(&page, QStringLiteral("Delete"));
        // Every case answers yes, so the expected texts always begin with the question. Cases that
        // refuse nothing add no notice.
        EXPECT_EQ(Boxes([remove] { remove->click(); }, true, QStringLiteral("file-management-link-notice")),
                  QStringList{QStringLiteral("?Do you want to delete the files?")} + c.notices);
        for (const QString& name : {QStringLiteral("link"), QStringLiteral("filelink")}) {
            // A link survives unless the case lists it in gone. A selected link is removed itself,
            // while a file reached through it is refused with its own reason.
            EXPECT_EQ(Present(m_strFolder + QLatin1Char('/') + name), !c.gone.contains(name)) << qPrintable(name);
        }
        // Whatever the selection, the outside file and folder that the links lead to are left
        // intact.
        EXPECT_EQ(ReadFile(outside + QStringLiteral("/victim.txt")), QByteArray("victim"));
        EXPECT_TRUE(QFileInfo(outside + QStringLiteral("/sub")).isDir());
    }
}

TEST_F(SettingsFilesTest, AFolderRemovedWhileShownIsMadeAgainBeforeEachTool)
{
    UseShippedLook();
    const QString incoming = AppPath(QStringLiteral("Outside/new.txt"));
    ASSERT_TRUE(WriteFile(incoming, "new"));
    const QString target = AppPath(QStringLiteral("Target"));
    ASSERT_TRUE(QDir().mkpath(target));
    // Counts calls to both chooser seams, to check which tools get as far as asking for a path.
    int choosers = 0;
    SysConfigSeams::SetOpenFilesChooser([&](QWidget*, const QString&, const QString&, const QString&) {
        ++choosers;
        return QStringList{incoming};
    });
    SysConfigSeams::SetFolderChooser([&](QWidget*, const QString&, const QString&) {
        ++choosers;
        return target;
    });
    const QString cannot =
        QStringLiteral("The file save folder cannot be created. Choose another one with \"Browse...\".");
    const struct {
        const char* tool;
        bool blocked;  // a file stands where the folder was
        QStringList messages;
        QStringList notices;
        QStringList listed;
    } cases[] = {
        {"Import", false, {}, {}, {QStringLiteral("new.txt")}},
        {"Export", false, {QStringLiteral("Please select files to export.")}, {}, {}},
        {"Delete", false, {QStringLiteral("Please select files to delete.")}, {}, {}},
        {"Import", true, {}, {cannot}, {}},
        {"Export", true, {}, {cannot}, {}},
        {"Delete", true, {}, {cannot}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tool) + (c.blocked ? " blocked" : ""));
        ASSERT_TRUE(WriteFile(m_strFolder + QStringLiteral("/a.txt"), "a"));
        SysConfigMaterial page;
        // A fixed size and a shown window give the grabs below the same frame each time.
        page.resize(542, 461);
        page.show();
        // a.txt is selected before the folder is removed. Export then copies nothing to Target and
        // Delete reports no selection, which shows the stale selection is not used.
        Select(page, {QStringLiteral("a.txt")});
        ASSERT_TRUE(QDir(m_strFolder).removeRecursively());
        if (c.blocked) {
            // Writing to the folder's own path leaves a plain file where the folder was.
            ASSERT_TRUE(WriteFile(m_strFolder, "file"));
        }
        choosers = 0;
        QPushButton* tool = ButtonText(&page, QString::fromLatin1(c.tool));
        EXPECT_EQ(Boxes([tool] { tool->click(); }, false, QStringLiteral("file-management-no-folder-notice")),
                  c.notices);
        EXPECT_EQ(TakeMessages(), c.messages);
        // Unless a file blocks the path, the tool makes the folder again before it does anything
        // else.
        EXPECT_EQ(QFileInfo(m_strFolder).isDir(), !c.blocked);
        EXPECT_EQ(ToolsOn(page), (QList<bool>{!c.blocked, !c.blocked, !c.blocked}));
        // Only an unblocked Import opens a chooser. Export and Delete stop at the empty selection,
        // and a blocked folder stops every tool first.
        EXPECT_EQ(choosers, c.tool == std::string("Import") && !c.blocked ? 1 : 0);
        EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("/a.txt")));
        if (!c.blocked) {
            // The list is the folder's again, not what it held before.
            auto* tree = page.findChild<FileTree*>(QStringLiteral("treeView"));
            const auto listed = [tree] {
                QStringList names;
                for (int row = 0; row < tree->model()->rowCount(tree->rootIndex()); ++row) {
                    names.append(tree->model()->index(row, 0, tree->rootIndex()).data().toString());
                }
                return names;
            };
            // The model re-reads the new folder asynchronously, so the test polls until the listed
            // names equal exactly c.listed. a.txt must not reappear.
            EXPECT_TRUE(QTest::qWaitFor([&] { return listed() == c.listed; }, ScaledBound(5000)))
                << qPrintable(listed().join(QStringLiteral(", ")));
            EXPECT_EQ(ReadFile(m_strFolder + QStringLiteral("/new.txt")),
                      c.listed.isEmpty() ? QByteArray("<missing>") : QByteArray("new"));
        } else {
            GrabShipped(&page, QStringLiteral("file-management-no-folder"));
            // Removing the blocking file lets the next case create the folder again.
            ASSERT_TRUE(QFile::remove(m_strFolder));
        }
        // Clears whatever the case left, whether folder or copied file, before the next case
        // writes a.txt.
        QDir(m_strFolder).removeRecursively();
    }
}

TEST_F(SettingsFilesTest, ADoubleClickOpensExactlyTheFilesLocalUrl)
{
    // The spaces, "#" and "%" would be misread if a URL were built from plain text.
    // QUrl::fromLocalFile encodes them, and the file name decodes back unchanged below.
    const QString name = QStringLiteral("a #1 %.txt");
    ASSERT_TRUE(WriteFile(m_strFolder + QLatin1Char('/') + name, "x"));
    ASSERT_TRUE(QDir().mkpath(m_strFolder + QStringLiteral("/folder")));
    SysConfigMaterial page;
    FileTree* tree = LoadedTree(page);
    VySortFilter* model = page.GetModel();
    // Emitting the signal directly skips real mouse events. A double-click on a folder opens
    // nothing.
    Q_EMIT tree->mouse_double_click(model->index(m_strFolder + QStringLiteral("/folder")));
    EXPECT_TRUE(UrlRecorder::Opened().isEmpty());
    Q_EMIT tree->mouse_double_click(model->index(m_strFolder + QLatin1Char('/') + name));
    // The file double-click opens exactly one URL: the local-file URL of the absolute path.
    ASSERT_EQ(UrlRecorder::Opened().size(), 1);
    const QUrl opened = UrlRecorder::Opened().first();
    EXPECT_EQ(opened, QUrl::fromLocalFile(QFileInfo(m_strFolder + QLatin1Char('/') + name).absoluteFilePath()));
    EXPECT_EQ(QFileInfo(opened.toLocalFile()).fileName(), name);
}

TEST_F(SettingsFilesTest, TheImportDialogIsTitledWithoutHelpButton)
{
    myFileSelect select(&m_frame);
    EXPECT_EQ(select.windowTitle(), QStringLiteral("Import Files"));
    // The dialog must not carry the context help button in its title bar.
    EXPECT_FALSE(select.windowFlags() & Qt::WindowContextHelpButtonHint);
}

TEST_F(SettingsFilesTest, BrowseIsStoredOnlyBySaveAndCancelChangesNothing)
{
    SysConfigMaterial page;
    // The value stored under 300 before any Browse, to compare against after each step.
    const std::string stored = Snapshot(300);
    QString chosen;
    SysConfigSeams::SetFolderChooser([&](QWidget*, const QString&, const QString&) { return chosen; });
    // chosen is still empty here, which the page treats as a cancelled chooser, so the edit keeps
    // the stored value.
    ButtonText(&page, QStringLiteral("Browse..."))->click();
    EXPECT_EQ(Edit(&page, 0)->text().toStdString(), stored);
    chosen = AppPath(QStringLiteral("Other"));
    ASSERT_TRUE(QDir().mkpath(chosen));
    ButtonText(&page, QStringLiteral("Browse..."))->click();
    // The chosen folder appears in the edit with a trailing slash, but the stored setting stays
    // unchanged until Save.
    EXPECT_EQ(Edit(&page, 0)->text(), chosen + QLatin1Char('/'));
    EXPECT_EQ(Snapshot(300), stored);
    EXPECT_EQ(page.Save(), 0);
    // Save returns 0, and only then does the stored value equal the edit's text, trailing slash
    // included.
    EXPECT_EQ(Snapshot(300), (chosen + QLatin1Char('/')).toStdString());
}

namespace {

// Fixture for the maintenance page's export and import. Both chooser seams check their caption and
// "*.zip" filter, the save chooser also checks the proposed name "config_data", and each returns
// its member. An empty member acts as a cancelled chooser, as the last test shows.
class SettingsArchiveTest : public SettingsTest
{
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        SysConfigSeams::SetSaveFileChooser(
            [this](QWidget*, const QString& caption, const QString& proposed, const QString& filter) {
                EXPECT_EQ(caption, QStringLiteral("Save File"));
                EXPECT_EQ(proposed, QStringLiteral("config_data"));
                EXPECT_EQ(filter, QStringLiteral("*.zip"));
                return m_strSaveAs;
            });
        SysConfigSeams::SetOpenFileChooser(
            [this](QWidget*, const QString& caption, const QString&, const QString& filter) {
                EXPECT_EQ(caption, QStringLiteral("Select File"));
                EXPECT_EQ(filter, QStringLiteral("*.zip"));
                return m_strOpen;
            });
    }

    // Reads the operation log keep time from setting 102 through the running service. The return
    // value of GetSysConfig is not checked.
    int LogKeep()
    {
        CLogParam log;
        Service()->GetSysConfig(102, &log);
        return log.m_nOpLogKeepTime;
    }

    // Looks for an exact name match in the service's user list.
    bool HasUser(const std::string& name)
    {
        std::list<CUserBean> users;
        Service()->UserQueryElement(users);
        for (const CUserBean& user : users) {
            if (user.m_strName == name) {
                return true;
            }
        }
        return false;
    }

    QString m_strSaveAs;
    QString m_strOpen;
};

}  // namespace

TEST_F(SettingsArchiveTest, AnExportImportedAgainIsTheStateAfterTheNextStart)
{
    sysConfig_Maintenance page;
    CLogParam log;
    log.m_nOpLogKeepTime = 2;
    ASSERT_EQ(Service()->SetSysConfig(102, &log), 0);

    // Saved as "backup" with no extension; the check below expects ".zip" to be added.
    m_strSaveAs = AppPath(QStringLiteral("backup"));
    ButtonText(&page, QStringLiteral("Export Configuration"))->click();
    EXPECT_EQ(TakeMessages(), QStringList{QStringLiteral("Configuration files exported successfully.")});
    ASSERT_TRUE(QFileInfo::exists(AppPath(QStringLiteral("backup.zip"))));

    // Changed after the export, so the import has a different state to bring back: keep time 3 and
    // a user "later" that the archive does not hold.
    log.m_nOpLogKeepTime = 3;
    ASSERT_EQ(Service()->SetSysConfig(102, &log), 0);
    ASSERT_EQ(AddOperator("later", "pw-later", {}), 0);
    ASSERT_EQ(LoginAdmin(), 0);

    m_strOpen = AppPath(QStringLiteral("backup.zip"));
    ButtonText(&page, QStringLiteral("Import Configuration"))->click();
    EXPECT_EQ(TakeMessages(),
              QStringList{QStringLiteral("Configuration files imported successfully. The new configuration will take "
                                         "effect after the program restarts.")});
    // The running service keeps its state until the next start.
    EXPECT_EQ(LogKeep(), 3);
    EXPECT_TRUE(HasUser("later"));

    // As the program's next start does: the database let go, the staged files swapped in first.
    m_oService.Stop();
    CDbDriverManager::ReleaseConnection();
    Service()->TakeImportCfgEffect();
    ASSERT_EQ(m_oService.Start(), 0);
    ASSERT_EQ(LoginAdmin(), 0);
    // After the restart sequence the exported state is back: keep time 2 and no "later".
    EXPECT_EQ(LogKeep(), 2);
    EXPECT_FALSE(HasUser("later"));
}

TEST_F(SettingsArchiveTest, UnsafeZipsStageNothingAndUpperCaseNamesWork)
{
    sysConfig_Maintenance page;
    const QString bad = AppPath(QStringLiteral("bad.zip"));
    {
        // Builds an archive whose only entry name climbs out of the target folder.
        QuaZip zip(bad);
        ASSERT_TRUE(zip.open(QuaZip::mdCreate));
        QuaZipFile entry(&zip);
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly, QuaZipNewInfo(QStringLiteral("../x.cfg"))));
        entry.write("x");
        entry.close();
        zip.close();
    }
    m_strOpen = bad;
    ButtonText(&page, QStringLiteral("Import Configuration"))->click();
    // The import fails as a whole, and the entry is written neither outside the app path nor
    // inside it with the "../" stripped.
    EXPECT_EQ(TakeMessages(), QStringList{QStringLiteral("Failed to import configuration files.")});
    EXPECT_FALSE(QFileInfo::exists(AppPath(QStringLiteral("../x.cfg"))));
    EXPECT_FALSE(QFileInfo::exists(AppPath(QStringLiteral("x.cfg"))));

    // An export named in capitals keeps its name, and such a file imports.
    m_strSaveAs = AppPath(QStringLiteral("B.ZIP"));
    ButtonText(&page, QStringLiteral("Export Configuration"))->click();
    EXPECT_EQ(TakeMessages(), QStringList{QStringLiteral("Configuration files exported successfully.")});
    EXPECT_TRUE(QFileInfo::exists(AppPath(QStringLiteral("B.ZIP"))));
    // A name that already ends in ".ZIP" in capitals keeps its name, unlike "backup" above, which
    // gained ".zip".
    EXPECT_FALSE(QFileInfo::exists(AppPath(QStringLiteral("B.ZIP.zip"))));
    ASSERT_TRUE(QFile::rename(AppPath(QStringLiteral("B.ZIP")), AppPath(QStringLiteral("BACKUP.ZIP"))));
    m_strOpen = AppPath(QStringLiteral("BACKUP.ZIP"));
    ButtonText(&page, QStringLiteral("Import Configuration"))->click();
    EXPECT_EQ(TakeMessages(),
              QStringList{QStringLiteral("Configuration files imported successfully. The new configuration will take "
                                         "effect after the program restarts.")});
    // A successful import leaves "Config.xml.cfg" in the app path.
    EXPECT_TRUE(QFileInfo::exists(AppPath(QStringLiteral("Config.xml.cfg"))));

    // Cancelled choosers do nothing.
    m_strSaveAs.clear();
    m_strOpen.clear();
    ButtonText(&page, QStringLiteral("Export Configuration"))->click();
    ButtonText(&page, QStringLiteral("Import Configuration"))->click();
    EXPECT_TRUE(TakeMessages().isEmpty());
}
