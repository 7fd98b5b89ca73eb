/*
 * Checks the program's compiled-in Qt resources and the files shipped beside it, using GoogleTest.
 * Each picture is named with its exact pixel size in a table, and one loop loads them all, while
 * the home-page pictures and the animations get their own loops. The translation test and the
 * style sheet tests read `VYM_SHIPPED_DIR` from disk rather than from resources. The style sheet
 * is checked three ways: its braces are never nested, it names the expected objects and only
 * loadable images, and it gives expected sizes and colours to a small widget tree that is built
 * and grabbed off screen. Most checks use EXPECT and tag each failure with the path or name, so
 * one run reports every broken entry.
 */
#include <QFile>
#include <QFrame>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QMovie>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>
#include <QSize>
#include <QTranslator>

#include <vector>

#include <gtest/gtest.h>

namespace {
// One table row: a picture and the size it must decode to. The same row type serves both the still
// pictures and the animations.
struct ImageCase {
    // Qt resource path; the leading ":/" makes Qt look in the compiled-in resources, not on disk.
    // It is converted with `QString::fromLatin1`, so it must stay plain ASCII.
    const char* path;
    // Expected width by height in pixels, compared exactly. For example, {10, 1} is a strip 10
    // wide and 1 tall, and {1, 10} is the same strip standing upright.
    QSize size;
};

// Every picture that `EveryNamedImageLoadsAtItsSize` loads. A new picture is covered only once its
// path and size are added here. Sizes must match the drawn file exactly, so redrawing a picture at
// another size means changing its row too.
const ImageCase kImages[] = {
    {":/png/shadow_left.png", {10, 1}},
    {":/png/shadow_right.png", {10, 1}},
    {":/png/shadow_top.png", {1, 10}},
    {":/png/shadow_bottom.png", {1, 10}},
    {":/png/shadow_corner1.png", {10, 10}},
    {":/png/shadow_corner2.png", {10, 10}},
    {":/png/shadow_corner3.png", {10, 10}},
    {":/png/shadow_corner4.png", {10, 10}},
    {":/png/frame_max_inactive.png", {24, 24}},
    {":/png/frame_max_active.png", {24, 24}},
    {":/png/frame_close_inactive.png", {24, 24}},
    {":/png/frame_close_active.png", {24, 24}},
    {":/custom/icon.png", {24, 24}},
    {":/custom/station.ico", {48, 48}},
    {":/custom/splash-screen.png", {500, 200}},
    {":/custom/login-logo.png", {460, 80}},
    {":/png/pop_close.png", {24, 24}},
    {":/png/msg_alarm.png", {32, 32}},
    {":/png/msg_info.png", {32, 32}},
    {":/png/pop_close_hover.png", {24, 24}},
    {":/png/login_close.png", {20, 22}},
    {":/png/login_close_hover.png", {20, 22}},
    {":/png/message_icon.png", {48, 48}},
    {":/png/search_reset.png", {16, 16}},
    {":/png/search_reset_hover.png", {16, 16}},
    {":/png/tab_home_inactive.png", {24, 24}},
    {":/png/tab_home_active.png", {24, 24}},
    {":/png/tab_live_inactive.png", {24, 24}},
    {":/png/tab_live_active.png", {24, 24}},
    {":/png/tab_playback_inactive.png", {24, 24}},
    {":/png/tab_playback_active.png", {24, 24}},
    {":/png/tab_map_inactive.png", {24, 24}},
    {":/png/tab_map_active.png", {24, 24}},
    {":/png/tab_device_inactive.png", {24, 24}},
    {":/png/tab_device_active.png", {24, 24}},
    {":/png/tab_alarmcfg_inactive.png", {24, 24}},
    {":/png/tab_alarmcfg_active.png", {24, 24}},
    {":/png/tab_user_inactive.png", {24, 24}},
    {":/png/tab_user_active.png", {24, 24}},
    {":/png/tab_log_inactive.png", {24, 24}},
    {":/png/tab_log_active.png", {24, 24}},
    {":/png/tab_alarmrcd_inactive.png", {24, 24}},
    {":/png/tab_alarmrcd_active.png", {24, 24}},
    {":/png/tab_close.png", {16, 16}},
    {":/png/tab_close_hover.png", {16, 16}},
    {":/png/tab_more.png", {20, 40}},
    {":/png/tab_more_hover.png", {20, 40}},
    {":/png/frame_restore_inactive.png", {24, 24}},
    {":/png/frame_restore_active.png", {24, 24}},
    {":/png/pane_play.png", {16, 16}},
    {":/png/pane_pause.png", {16, 16}},
    {":/png/pane_stop.png", {16, 16}},
    {":/png/pane_snapshot.png", {16, 16}},
    {":/png/pane_record_start.png", {16, 16}},
    {":/png/pane_record_stop.png", {16, 16}},
    {":/png/pane_ptz.png", {16, 16}},
    {":/png/pane_zoom_start.png", {16, 16}},
    {":/png/pane_zoom_stop.png", {16, 16}},
    {":/png/pane_cut_begin.png", {16, 16}},
    {":/png/pane_cut_end.png", {16, 16}},
    {":/png/pane_speaker.png", {16, 16}},
    {":/png/pane_silent.png", {16, 16}},
    {":/png/pane_instant_playback.png", {16, 16}},
    {":/png/pane_close.png", {16, 16}},
    {":/png/pane_close_hover.png", {16, 16}},
    {":/png/tree_fold.png", {20, 24}},
    {":/png/tree_unfold.png", {20, 24}},
    {":/png/checkbox.png", {14, 14}},
    {":/png/checkbox_checked.png", {14, 14}},
    {":/png/menu.png", {24, 24}},
    {":/png/menu-2.png", {24, 24}},
    {":/png/file_down.png", {24, 24}},
    {":/png/file_down-2.png", {24, 24}},
    {":/png/group.png", {24, 24}},
    {":/png/camera_online.png", {24, 24}},
    {":/png/camera_offline.png", {24, 24}},
    {":/png/cloud_sign.png", {24, 24}},
    {":/png/playing_sign.png", {24, 24}},
    {":/custom/frame_menu.png", {90, 26}},
    {":/custom/frame_menu_hot.png", {90, 26}},
    {":/custom/logo.png", {48, 48}},
    {":/png/frame_min_inactive.png", {24, 24}},
    {":/png/frame_min_active.png", {24, 24}},
    {":/png/frame_lock_inactive.png", {24, 24}},
    {":/png/frame_lock_active.png", {24, 24}},
    {":/png/frame_user_inactive.png", {24, 24}},
    {":/png/frame_user_active.png", {24, 24}},
    {":/png/frame_manual_inactive.png", {24, 24}},
    {":/png/frame_manual_active.png", {24, 24}},
    {":/png/frame_alarm_inactive.png", {24, 24}},
    {":/png/frame_alarm_active.png", {24, 24}},
    {":/png/frame_info_inactive.png", {24, 24}},
    {":/png/frame_info_active.png", {24, 24}},
    {":/png/frame_task_inactive.png", {24, 24}},
    {":/png/frame_task_active.png", {24, 24}},
    {":/png/about_qrcode.png", {87, 87}},
    {":/png/timepoint.png", {95, 24}},
    {":/png/timetip.png", {95, 24}},
    {":/png/timeline_left.png", {16, 16}},
    {":/png/timeline_right.png", {16, 16}},
    {":/png/filetree_fold.png", {20, 20}},
    {":/png/filetree_unfold.png", {20, 20}},
    {":/png/record.png", {20, 20}},
    {":/png/timeline_zoomin.png", {16, 16}},
    {":/png/timeline_zoomout.png", {16, 16}},
    {":/png/playback_resume.png", {24, 24}},
    {":/png/playback_pause.png", {24, 24}},
    {":/png/playback_close_all.png", {24, 24}},
    {":/png/playback_sync.png", {24, 24}},
    {":/png/playback_async.png", {24, 24}},
    {":/png/playback_full_screen.png", {24, 24}},
    {":/png/playback_restore_screen.png", {24, 24}},
    {":/png/playback_exit_smart.png", {24, 24}},
    {":/png/playback_minus.png", {18, 18}},
    {":/png/playback_plus.png", {18, 18}},
    {":/png/playback_divider.png", {2, 24}},
    {":/png/smartSearch_enter.png", {40, 34}},
    {":/png/smartSearch_enter_2.png", {40, 34}},
    {":/png/smartSearch_enter_3.png", {40, 34}},
    {":/png/smartSearch_disable.png", {40, 34}},
    {":/png/smartSearch_edit.png", {40, 34}},
    {":/png/smartSearch_edit_2.png", {40, 34}},
    {":/png/smartSearch_edit_3.png", {40, 34}},
    {":/png/calendar_prev_year.png", {16, 16}},
    {":/png/calendar_prev_year_hover.png", {16, 16}},
    {":/png/calendar_next_year.png", {16, 16}},
    {":/png/calendar_next_year_hover.png", {16, 16}},
    {":/png/calendar_prev_month.png", {16, 16}},
    {":/png/calendar_prev_month_hover.png", {16, 16}},
    {":/png/calendar_next_month.png", {16, 16}},
    {":/png/calendar_next_month_hover.png", {16, 16}},
    {":/png/picture_prev.png", {64, 64}},
    {":/png/picture_prev_hover.png", {64, 64}},
    {":/png/picture_next.png", {64, 64}},
    {":/png/picture_next_hover.png", {64, 64}},
    {":/png/default_view.png", {24, 24}},
    {":/png/custom_view.png", {24, 24}},
    {":/png/custom_view_item.png", {24, 24}},
    {":/png/custom_view_sel.png", {24, 24}},
    {":/png/view_1.png", {24, 24}},
    {":/png/default_view_1_sel.png", {24, 24}},
    {":/png/view_4.png", {24, 24}},
    {":/png/default_view_4_sel.png", {24, 24}},
    {":/png/view_9.png", {24, 24}},
    {":/png/default_view_9_sel.png", {24, 24}},
    {":/png/view_16.png", {24, 24}},
    {":/png/default_view_16_sel.png", {24, 24}},
    {":/png/view_25.png", {24, 24}},
    {":/png/default_view_25_sel.png", {24, 24}},
    {":/png/patrol.png", {24, 24}},
    {":/png/patrol-2.png", {24, 24}},
    {":/png/add_view.png", {24, 24}},
    {":/png/add_view_2.png", {24, 24}},
    {":/png/playView.png", {24, 24}},
    {":/png/playView-2.png", {24, 24}},
    {":/png/layout_1.png", {32, 24}},
    {":/png/layout_1_hover.png", {32, 24}},
    {":/png/layout_4_1.png", {32, 24}},
    {":/png/layout_4_1_hover.png", {32, 24}},
    {":/png/layout_4_2.png", {32, 24}},
    {":/png/layout_4_2_hover.png", {32, 24}},
    {":/png/layout_5.png", {32, 24}},
    {":/png/layout_5_hover.png", {32, 24}},
    {":/png/layout_6.png", {32, 24}},
    {":/png/layout_6_hover.png", {32, 24}},
    {":/png/layout_8.png", {32, 24}},
    {":/png/layout_8_hover.png", {32, 24}},
    {":/png/layout_9.png", {32, 24}},
    {":/png/layout_9_hover.png", {32, 24}},
    {":/png/layout_10_1.png", {32, 24}},
    {":/png/layout_10_1_hover.png", {32, 24}},
    {":/png/layout_10_2.png", {32, 24}},
    {":/png/layout_10_2_hover.png", {32, 24}},
    {":/png/layout_13.png", {32, 24}},
    {":/png/layout_13_hover.png", {32, 24}},
    {":/png/layout_16.png", {32, 24}},
    {":/png/layout_16_hover.png", {32, 24}},
    {":/png/layout_17.png", {32, 24}},
    {":/png/layout_17_hover.png", {32, 24}},
    {":/png/layout_25.png", {32, 24}},
    {":/png/layout_25_hover.png", {32, 24}},
    {":/png/layout_32.png", {32, 24}},
    {":/png/layout_32_hover.png", {32, 24}},
    {":/png/layout_36.png", {32, 24}},
    {":/png/layout_36_hover.png", {32, 24}},
    {":/png/layout_64.png", {32, 24}},
    {":/png/layout_64_hover.png", {32, 24}},
    {":/png/screen16-2.png", {24, 24}},
    {":/png/bar_layout.png", {24, 24}},
    {":/png/bar_custom_layout.png", {24, 24}},
    {":/png/bar_save_view.png", {24, 24}},
    {":/png/bar_save_view_as.png", {24, 24}},
    {":/png/bar_close_all.png", {24, 24}},
    {":/png/bar_pause.png", {24, 24}},
    {":/png/bar_resume.png", {24, 24}},
    {":/png/bar_previous.png", {24, 24}},
    {":/png/bar_next.png", {24, 24}},
    {":/png/bar_seq_interval.png", {24, 24}},
    {":/png/bar_mic.png", {24, 24}},
    {":/png/bar_mute.png", {24, 24}},
    {":/png/bar_full_screen.png", {24, 24}},
    {":/png/bar_restore_screen.png", {24, 24}},
    {":/png/stopDown.png", {24, 24}},
    {":/png/stopDown-2.png", {24, 24}},
    {":/png/openFolder.png", {24, 24}},
    {":/png/openFolder-2.png", {24, 24}},
    {":/images/task_stop.png", {32, 32}},
    {":/images/task_stop_highlight.png", {32, 32}},
    {":/images/task_openfolder.png", {32, 32}},
    {":/images/task_openfolder_2.png", {32, 32}},
    {":/png/ptz_leftup.png", {32, 32}},
    {":/png/ptz_up.png", {32, 32}},
    {":/png/ptz_rightup.png", {32, 32}},
    {":/png/ptz_right.png", {32, 32}},
    {":/png/ptz_rightbottom.png", {32, 32}},
    {":/png/ptz_bottom.png", {32, 32}},
    {":/png/ptz_leftbottom.png", {32, 32}},
    {":/png/ptz_left.png", {32, 32}},
    // The PTZ panel's pictures; the pad wedges' opaque areas are the buttons' masks.
    {":/png/patrol-plan.png", {24, 24}},
    {":/png/patrol-plan-hover.png", {24, 24}},
    {":/png/patrol-rec.png", {24, 24}},
    {":/png/patrol-rec-hover.png", {24, 24}},
    {":/png/patrol-start.png", {24, 24}},
    {":/png/patrol-start-hover.png", {24, 24}},
    {":/png/patrol-stop.png", {24, 24}},
    {":/png/patrol-stop-hover.png", {24, 24}},
    {":/png/ptz-3d.png", {50, 25}},
    {":/png/ptz-3d-on.png", {50, 25}},
    {":/png/ptz-add.png", {24, 24}},
    {":/png/ptz-add-hover.png", {24, 24}},
    {":/png/ptz-close.png", {16, 16}},
    {":/png/ptz-close-hover.png", {16, 16}},
    {":/png/ptz-collapse.png", {68, 12}},
    {":/png/ptz-del.png", {24, 24}},
    {":/png/ptz-del-hover.png", {24, 24}},
    {":/png/ptz-down.png", {39, 39}},
    {":/png/ptz-down-hover.png", {39, 39}},
    {":/png/ptz-expand.png", {68, 12}},
    {":/png/ptz-focus-minus.png", {24, 24}},
    {":/png/ptz-focus-minus-hover.png", {24, 24}},
    {":/png/ptz-focus-plus.png", {24, 24}},
    {":/png/ptz-focus-plus-hover.png", {24, 24}},
    {":/png/ptz-goto.png", {24, 24}},
    {":/png/ptz-goto-hover.png", {24, 24}},
    {":/png/ptz-heat-off.png", {48, 32}},
    {":/png/ptz-heat-on.png", {48, 32}},
    {":/png/ptz-home.png", {24, 24}},
    {":/png/ptz-home-hover.png", {24, 24}},
    {":/png/ptz-ir-off.png", {48, 32}},
    {":/png/ptz-ir-on.png", {48, 32}},
    {":/png/ptz-left.png", {39, 39}},
    {":/png/ptz-left-down.png", {39, 39}},
    {":/png/ptz-left-down-hover.png", {39, 39}},
    {":/png/ptz-left-hover.png", {39, 39}},
    {":/png/ptz-left-up.png", {39, 39}},
    {":/png/ptz-left-up-hover.png", {39, 39}},
    {":/png/ptz-light-off.png", {48, 32}},
    {":/png/ptz-light-on.png", {48, 32}},
    {":/png/ptz-patrol.png", {50, 25}},
    {":/png/ptz-patrol-on.png", {50, 25}},
    {":/png/ptz-preset.png", {50, 25}},
    {":/png/ptz-preset-on.png", {50, 25}},
    {":/png/ptz-right.png", {39, 39}},
    {":/png/ptz-right-down.png", {39, 39}},
    {":/png/ptz-right-down-hover.png", {39, 39}},
    {":/png/ptz-right-hover.png", {39, 39}},
    {":/png/ptz-right-up.png", {39, 39}},
    {":/png/ptz-right-up-hover.png", {39, 39}},
    {":/png/ptz-snow-off.png", {48, 32}},
    {":/png/ptz-snow-on.png", {48, 32}},
    {":/png/ptz-speed-minus.png", {18, 18}},
    {":/png/ptz-speed-plus.png", {18, 18}},
    {":/png/ptz-stop.png", {44, 44}},
    {":/png/ptz-stop-hover.png", {44, 44}},
    {":/png/ptz-up.png", {39, 39}},
    {":/png/ptz-up-hover.png", {39, 39}},
    {":/png/ptz-wiper-off.png", {48, 32}},
    {":/png/ptz-wiper-on.png", {48, 32}},
    {":/png/ptz-zoom-minus.png", {24, 24}},
    {":/png/ptz-zoom-minus-hover.png", {24, 24}},
    {":/png/ptz-zoom-plus.png", {24, 24}},
    {":/png/ptz-zoom-plus-hover.png", {24, 24}},
    {":/png/recColorAll.png", {16, 16}},
    {":/png/recColorPlan.png", {16, 16}},
    {":/png/recColorAlarm.png", {16, 16}},
    {":/png/add.png", {20, 20}},
    {":/png/encode_device.png", {20, 20}},
    {":/png/cloud_dev.png", {20, 20}},
    {":/png/edit.png", {16, 16}},
    {":/png/del.png", {16, 16}},
    {":/png/configure.png", {16, 16}},
    {":/png/dev_status.png", {16, 16}},
    {":/png/divider_down.png", {50, 6}},
    {":/png/divider_down_hot.png", {50, 6}},
    {":/png/divider_up.png", {50, 6}},
    {":/png/divider_up_hot.png", {50, 6}},
};

// Animations: each runs through several frames at its size.
const ImageCase kAnimations[] = {
    {":/gif/recording.gif", {16, 16}},
    {":/gif/pausing.gif", {16, 16}},
};
}  // namespace

// Loads each row as a `QPixmap`. A missing or undecodable resource gives a null pixmap of size
// 0x0, so both expectations fail for that row with its path. The loop then goes on to the next
// row.
TEST(GuiResources, EveryNamedImageLoadsAtItsSize)
{
    for (const ImageCase& c : kImages) {
        // The constructor decodes the file at once; no separate load call is needed.
        const QPixmap image{QString::fromLatin1(c.path)};
        EXPECT_FALSE(image.isNull()) << c.path;
        EXPECT_EQ(image.size(), c.size) << c.path;
    }
}

// Nine modules, each in a normal and a "_disable" form, each with a tile under :/png and an icon
// under :/custom. That gives 9 × 2 × 2 = 36 size checks, plus one check per module that its two
// tile forms differ.
TEST(GuiResources, HomePagePicturesLoadInBothFormsAtTheirSizes)
{
    // Tile size for the first four modules.
    const QSize tall(208, 280);
    // Tile size for device, user and log; the same height as small but twice as wide plus 8
    // pixels.
    const QSize wide(424, 136);
    // Tile size for the two alarm modules.
    const QSize small(208, 136);
    // Maps each module name to the tile size its pictures must have; the icons all share one size
    // checked below.
    const struct {
        const char* module;
        QSize tile;
    } modules[] = {{"live", tall}, {"playback", tall}, {"map", tall},       {"syscfg", tall},   {"device", wide},
                   {"user", wide}, {"log", wide},      {"alarmcfg", small}, {"alarmrcd", small}};
    for (const auto& m : modules) {
        // The empty form builds the normal name and "_disable" builds the form without rights. For
        // "live" this gives ":/png/home_live.png" and then ":/png/home_live_disable.png".
        for (const char* form : {"", "_disable"}) {
            // %1 takes the module and %2 the form, so the form lands just before ".png".
            const QString tile =
                QStringLiteral(":/png/home_%1%2.png").arg(QLatin1String(m.module), QLatin1String(form));
            const QString icon =
                QStringLiteral(":/custom/home_%1%2.png").arg(QLatin1String(m.module), QLatin1String(form));
            // A missing tile gives a 0x0 pixmap and fails here with its full path.
            EXPECT_EQ(QPixmap(tile).size(), m.tile) << qPrintable(tile);
            // Every module's icon is 57x58 whatever the shape of its tile.
            EXPECT_EQ(QPixmap(icon).size(), QSize(57, 58)) << qPrintable(icon);
        }
        // The form without rights is another drawing, not the same one.
        const QImage normal(QStringLiteral(":/png/home_%1.png").arg(QLatin1String(m.module)));
        // The same module name with the "_disable" suffix.
        const QImage grey(QStringLiteral(":/png/home_%1_disable.png").arg(QLatin1String(m.module)));
        // `QImage` equality compares pixels, so a disabled file that is a plain copy of the normal
        // one fails.
        EXPECT_NE(normal, grey) << m.module;
    }
    // The module page's tile backgrounds: normal, under the pointer, without rights; three drawings.
    std::vector<QImage> backgrounds;
    // Filled in this order: index 0 is normal, 1 is under the pointer, 2 is without rights.
    for (const char* name : {":/png/module_btn.png", ":/png/module_btn_hot.png", ":/png/module_btn_disable.png"}) {
        // Builds the `QImage` in place from the path; a missing file leaves a null image that
        // fails the size check.
        backgrounds.emplace_back(QString::fromLatin1(name));
        // All three backgrounds must be 329x99.
        EXPECT_EQ(backgrounds.back().size(), QSize(329, 99)) << name;
    }
    // Compares only the normal drawing with each of the other two; the hot and disabled drawings
    // are not compared with each other.
    EXPECT_NE(backgrounds[0], backgrounds[1]);
    EXPECT_NE(backgrounds[0], backgrounds[2]);
}

// Checks that each table entry decodes as a movie with more than one frame, and that its first
// frame has the listed size.
TEST(GuiResources, EveryAnimationRunsAtItsSize)
{
    for (const ImageCase& c : kAnimations) {
        QMovie movie{QString::fromLatin1(c.path)};
        // ASSERT ends the test here, because the frame calls below mean nothing on an invalid
        // movie.
        ASSERT_TRUE(movie.isValid()) << c.path;
        // More than one frame, so a single still picture saved under a .gif name fails.
        EXPECT_GT(movie.frameCount(), 1) << c.path;
        // Decodes frame 0 so that `currentImage` holds a picture; the movie is never started.
        ASSERT_TRUE(movie.jumpToFrame(0)) << c.path;
        // Only the first frame's size is checked.
        EXPECT_EQ(movie.currentImage().size(), c.size) << c.path;
    }
}

// Loads the .ico through `QIcon` and asks for a 16x16 pixmap. The result must come out at exactly
// that size, with an opaque centre.
TEST(GuiResources, ProgramIconLoadsAsAnIcon)
{
    const QIcon icon(QStringLiteral(":/custom/station.ico"));
    // A null icon stops the test before pixmap is asked for.
    ASSERT_FALSE(icon.isNull());
    // `QIcon` picks or scales one of the file's pictures to fit 16x16.
    const QImage small = icon.pixmap(16, 16).toImage();
    ASSERT_FALSE(small.isNull());
    // The result must fill the whole 16x16 request, not come out smaller.
    EXPECT_EQ(small.size(), QSize(16, 16));
    // Drawn, not blank: the centre is opaque.
    EXPECT_EQ(qAlpha(small.pixel(8, 8)), 255);
}

// Opens the shipped English .qm file and checks that it loads, is not empty, and returns the
// expected text for three context and source pairs.
TEST(GuiResources, ShippedEnglishTranslationLoadsAndCarriesTheTexts)
{
    // `VYM_SHIPPED_DIR` is a string literal joined to "/lang" at compile time.
    const QString folder = QStringLiteral(VYM_SHIPPED_DIR "/lang");
    QFile file(folder + QStringLiteral("/lang_Eng.qm"));
    // Checking existence and size first tells a missing or empty file apart from one that fails to
    // load.
    ASSERT_TRUE(file.exists());
    EXPECT_GT(file.size(), 0);

    QTranslator translator;
    // `load` takes the file name and the folder separately.
    ASSERT_TRUE(translator.load(QStringLiteral("lang_Eng.qm"), folder));
    // `isEmpty` is false only when the file holds at least one message.
    EXPECT_FALSE(translator.isEmpty());
    // Each entry is a translation context as it stands in the .qm file, together with a source
    // text it must carry.
    const struct {
        const char* context;
        const char* text;
    } texts[] = {{"VyMulitLineEdit", "%1 to %2 characters"},
                 {"MyMessagBox", "Cancel"},
                 {"ExitDialog", "The software has been running."}};
    for (const auto& t : texts) {
        // `translate` returns an empty string when no entry exists. An equal result therefore
        // shows the entry is present and that the English text equals the source.
        EXPECT_EQ(translator.translate(t.context, t.text), QString::fromUtf8(t.text)) << t.context;
    }
}

// A rule opened inside another swallows every rule after it, and Qt says nothing.
TEST(GuiResources, StyleSheetRulesAreNeverNested)
{
    // Reads the style sheet shipped on disk, not a resource copy.
    QFile file(QStringLiteral(VYM_SHIPPED_DIR "/res/style.qss"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QString sheet = QString::fromUtf8(file.readAll());
    sheet.remove(QRegularExpression(QStringLiteral("/\\*.*?\\*/"), QRegularExpression::DotMatchesEverythingOption));
    // Braces opened and not yet closed; only 0 and 1 are allowed. Braces inside quoted strings are
    // counted too.
    int depth = 0;
    int line = 1;
    for (const QChar c : sheet) {
        // Counted before the brace, so a brace on a given line reports that line.
        line += c == QLatin1Char('\n') ? 1 : 0;
        // For example, "A { B { } }" goes 1 then 2 and fails at the second '{'. A stray '}' at the
        // top goes to -1 and fails as well.
        depth += c == QLatin1Char('{') ? 1 : (c == QLatin1Char('}') ? -1 : 0);
        // ASSERT stops at the first bad brace, so only the first nesting is reported.
        ASSERT_TRUE(depth == 0 || depth == 1) << "comment-free line " << line;
    }
    // A rule left open at the end of the sheet fails here.
    EXPECT_EQ(depth, 0);
}

// Checks that the sheet names each listed object with an id selector, styles the tab class by
// name, and that every url(...) in it loads as a pixmap.
TEST(GuiResources, StyleSheetStylesTheDialogTitleAndEveryImageItNamesLoads)
{
    QFile file(QStringLiteral(VYM_SHIPPED_DIR "/res/style.qss"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Comments are not stripped here, so a selector or url inside a comment also counts.
    const QString sheet = QString::fromUtf8(file.readAll());
    for (const char* name : {"FrameTitleInDialog",
                             "FrameClose",
                             "btnPublic",
                             "CloseBtn",
                             "CloseBtn1",
                             "AlarmIcon",
                             "PopDialogTitle",
                             "PopDialogBody",
                             "IPEdit",
                             "ResetBtn",
                             "CustomEdit",
                             "CentralFrameBg",
                             "BlueBar",
                             "CustomTabBar",
                             "MainCustomTabAdd",
                             "TabCloseBtn",
                             "CCustomTabMainButton",
                             "FrameTitle",
                             "FrameAlarm",
                             "FrameInfo",
                             "FrameTask",
                             "FrameLock",
                             "FrameUser",
                             "FrameManual",
                             "FrameMin",
                             "QRCode",
                             "VideoPlayCtrl",
                             "CloseBtn3",
                             "InstantPlayback",
                             "PopWindBackgroud1",
                             "PopWindBackgroud",
                             "vsliderPublic",
                             "playBackVerSlider",
                             "PlayCtrlPanel1",
                             "PlaybackSpeed",
                             "btnYearNext",
                             "btnMonthPrevious",
                             "btnNextPicture",
                             "PopupDateTimeEdit",
                             "editPublic"}) {
        // "#name" must be followed by whitespace, ':', '{' or ','. So "#CloseBtn1 {" matches for
        // "CloseBtn1" but not for "CloseBtn", where '1' follows. Names go into the pattern
        // unescaped; every listed name is letters and digits only.
        const QRegularExpression rule(QStringLiteral("#%1[\\s:{,]").arg(QLatin1String(name)));
        EXPECT_TRUE(sheet.contains(rule)) << name;
    }
    // The module tabs are styled by their class name.
    EXPECT_TRUE(sheet.contains(
        QRegularExpression(QStringLiteral("^CCustomTabButton[\\s:{]"), QRegularExpression::MultilineOption)));

    // Counting the matches stops the test passing when no url is found at all.
    int urls = 0;
    // Captures everything between "url(" and the first ')'. Quotes are not removed, so a quoted
    // path would be looked up with its quotes.
    QRegularExpressionMatchIterator it = QRegularExpression(QStringLiteral("url\\(([^)]+)\\)")).globalMatch(sheet);
    while (it.hasNext()) {
        const QString path = it.next().captured(1).trimmed();
        // A ":/" path is found in the resources; any other path is resolved on disk from the
        // working folder.
        EXPECT_FALSE(QPixmap(path).isNull()) << qPrintable(path);
        ++urls;
    }
    EXPECT_GT(urls, 0);
}

// Builds a small popup whose widget names match the sheet's selectors and applies the sheet to the
// top widget, so it reaches all the children. The test then grabs the popup without showing it,
// checks the fixed sizes the sheet gives, and samples colours at known points.
TEST(GuiResources, StyleRulesReachWidgetsOfTheirNamesInEveryButtonState)
{
    QFile file(QStringLiteral(VYM_SHIPPED_DIR "/res/style.qss"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Owns every child created below through Qt parenting, so all of them go when it leaves scope.
    QWidget popup;
    popup.setStyleSheet(QString::fromUtf8(file.readAll()));
    // The grab below covers these 400x200 pixels, which all the sample points fall within.
    popup.resize(400, 200);
    auto* title = new QFrame(&popup);
    title->setObjectName(QStringLiteral("PopDialogTitle"));
    // The title strip covers y 0 to 29 over the full width; the sample at (200, 15) lies in it.
    title->setGeometry(0, 0, 400, 30);
    auto* close = new QPushButton(title);
    close->setObjectName(QStringLiteral("CloseBtn"));
    auto* body = new QFrame(&popup);
    body->setObjectName(QStringLiteral("PopDialogBody"));
    // The body covers y 30 to 199, so (200, 100) is body background away from the buttons.
    body->setGeometry(0, 30, 400, 170);
    auto* icon = new QPushButton(body);
    icon->setObjectName(QStringLiteral("AlarmIcon"));
    // Puts the icon at (10, 10) in the body, which is (10, 40) in the popup.
    icon->move(10, 10);
    auto* corner = new QPushButton(body);
    // Never moved, so it sits at the body's (0, 0), which is the popup's (0, 30).
    corner->setObjectName(QStringLiteral("CloseBtn1"));
    std::vector<QPushButton*> buttons;
    // Buttons at body x 100, 180 and 260, y 120, each 70x25. In the popup they span y 150 to 174,
    // and their middles lie at x 135, 215 and 295, the points sampled below.
    for (int i = 0; i < 3; ++i) {
        buttons.push_back(new QPushButton(body));
        buttons.back()->setObjectName(QStringLiteral("btnPublic"));
        buttons.back()->setGeometry(100 + 80 * i, 120, 70, 25);
    }
    // `setDown` gives button 1 its pressed look without a mouse, and button 2 is disabled, so each
    // of the three states is drawn once.
    buttons[1]->setDown(true);
    buttons[2]->setEnabled(false);
    // Everything below is read from this one picture.
    const QImage picture = popup.grab().toImage();

    const struct {
        QWidget* widget;
        QSize size;
    } sizes[] = {{close, {24, 24}}, {icon, {48, 48}}, {corner, {20, 22}}};
    for (const auto& s : sizes) {
        // Equal minimum and maximum sizes mean the sheet fixes the size: 24x24 for the close
        // button, 48x48 for the icon, 20x22 for the corner button.
        EXPECT_EQ(s.widget->minimumSize(), s.size) << qPrintable(s.widget->objectName());
        EXPECT_EQ(s.widget->maximumSize(), s.size) << qPrintable(s.widget->objectName());
    }

    // The body's expected colour, also used in the two drawing checks at the end.
    const QColor white(Qt::white);
    const struct {
        const char* what;
        QPoint at;
        QColor colour;
    } colours[] = {
        {"title strip", {200, 15}, QColor(0x1d, 0x5f, 0xa8)},
        {"body", {200, 100}, white},
        {"button", {135, 162}, QColor(0x1d, 0x5f, 0xa8)},
        {"pressed button", {215, 162}, QColor(0x17, 0x4d, 0x8a)},
        {"disabled button", {295, 162}, QColor(0xc9, 0xd0, 0xd9)},
    };
    for (const auto& c : colours) {
        // `name()` gives "#rrggbb", so alpha is ignored and a mismatch prints readable hex.
        EXPECT_EQ(picture.pixelColor(c.at).name(), c.colour.name()) << c.what;
    }
    // The icon and the corner button show their drawings over the white body.
    EXPECT_NE(picture.pixelColor(icon->geometry().translated(body->pos()).center() - QPoint(0, 14)), white);
    // The corner button spans (0, 30) to (19, 51), so its centre is (9, 40).
    EXPECT_NE(picture.pixelColor(corner->geometry().translated(body->pos()).center()), white);
}
