// The playing-camera registry and the playing marks of a camera tree that follows it.

#include "gui/common/playing_registry.h"
#include "tree_test_env.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// What a live page's camera tree does when told: refresh the camera's mark.
class MarkingPanel : public PlayingStatePanel
{
public:
    explicit MarkingPanel(TreeModel* model) : m_pModel(model) {}
    ~MarkingPanel() override = default;

    void UpdatePlayingState(unsigned long long camera) override
    {
        told.push_back(camera);
        m_pModel->UpdatePlayingMark(QVariant(camera));
    }

    std::vector<unsigned long long> told;

private:
    TreeModel* m_pModel;
};

class PlayingMarkTest : public TreeTest
{
protected:
    void SetUp() override
    {
        TreeTest::SetUp();
        g_PlayingWnds.clear();
        // Camera 7 of group 1 also sits in group 2 under another id.
        TreeNode* front = Group(QStringLiteral("Front"), 1);
        gate = Camera(front, QStringLiteral("Gate"), 7);
        yard = Camera(front, QStringLiteral("Yard"), 8);
        gateElsewhere = Camera(Group(QStringLiteral("Back"), 2), QStringLiteral("Gate"), 7);
        m_pModel->Refresh();
        panel = std::make_unique<MarkingPanel>(m_pModel.get());
        g_PlayingPanels.append(panel.get());
    }

    void TearDown() override
    {
        panel.reset();
        g_PlayingWnds.clear();
        TreeTest::TearDown();
    }

    static bool Marked(const TreeNode* node) { return node->m_oOverlayIcons.contains(TreeModel::kPlayingMark); }

    TreeNode* gate = nullptr;
    TreeNode* yard = nullptr;
    TreeNode* gateElsewhere = nullptr;
    std::unique_ptr<MarkingPanel> panel;
    int paneA = 0;
    int paneB = 0;
};

}  // namespace

TEST_F(PlayingMarkTest, MarksFollowThePanesThatPlay)
{
    const unsigned long long gateId = CameraId(1, 7);
    const unsigned long long yardId = CameraId(1, 8);

    // One camera in two panes; one stops, then the other.
    EXPECT_EQ(UpdatePlayingWnd(gateId, &paneA), 0);
    EXPECT_EQ(UpdatePlayingWnd(gateId, &paneB), 0);
    EXPECT_TRUE(Marked(gate));
    EXPECT_FALSE(Marked(gateElsewhere)) << "another id, although the same device";
    EXPECT_EQ(RemovePlayingWnd(gateId, &paneA), 0);
    EXPECT_TRUE(IsCameraPlaying(gateId));
    EXPECT_TRUE(Marked(gate));
    EXPECT_EQ(gate->m_oOverlayIcons.count(TreeModel::kPlayingMark), 1);
    EXPECT_EQ(RemovePlayingWnd(gateId, &paneB), 0);
    EXPECT_FALSE(IsCameraPlaying(gateId));
    EXPECT_FALSE(Marked(gate));
    EXPECT_EQ(RemovePlayingWnd(gateId, &paneB), 8) << "that pane plays nothing";

    // A pane switching cameras frees the old one; -1 empties the pane.
    panel->told.clear();
    UpdatePlayingWnd(gateId, &paneA);
    UpdatePlayingWnd(yardId, &paneA);
    EXPECT_FALSE(Marked(gate));
    EXPECT_TRUE(Marked(yard));
    EXPECT_EQ(g_PlayingWnds.size(), 1);
    UpdatePlayingWnd(static_cast<unsigned long long>(-1), &paneA);
    EXPECT_FALSE(Marked(yard));
    EXPECT_TRUE(g_PlayingWnds.isEmpty());
    EXPECT_EQ(panel->told,
              (std::vector<unsigned long long>{gateId, gateId, yardId, yardId, static_cast<unsigned long long>(-1)}));

    // The cloud mark of a camera stays when the playing mark goes.
    yard->m_oOverlayIcons = QStringList{QStringLiteral(":/png/cloud_sign.png")};
    UpdatePlayingWnd(yardId, &paneB);
    RemovePlayingWnd(0, &paneB);
    EXPECT_EQ(yard->m_oOverlayIcons, QStringList() << QStringLiteral(":/png/cloud_sign.png"));
}

TEST_F(PlayingMarkTest, APanelThatGoesLeavesTheList)
{
    ASSERT_TRUE(g_PlayingPanels.contains(panel.get()));
    panel.reset();
    EXPECT_TRUE(g_PlayingPanels.isEmpty());
    EXPECT_EQ(UpdatePlayingWnd(CameraId(1, 7), &paneA), 0);
    EXPECT_TRUE(IsCameraPlaying(CameraId(1, 7)));
}
