// The progress dialog on its own: the start animation, the cap at 100, the path label.
#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "tests/support/EnglishMessages.h"
#include "tests/ui_qt/FakeDialogs.h"
#include "ui/FittedLabel.h"
#include "ui/QtText.h"
#include "ui/ProgressDialog.h"
#include "lang/Msg.h"

using namespace kartolin;
using kartolin::lang::Msg;

namespace uitest {
namespace {

using testsupport::EnglishMessages;

// Drives a progress dialog directly, with no listing behind it: the tests report shares of the
// work and tick the animation by hand, then read the bar, the label and the timer. The bar shows
// the start animation while that is ahead and the reported progress afterwards. The dialog works
// with the fake dialogs and the cancel flag, so both are declared before it, to be built first and
// destroyed last.
class ProgressTest : public ::testing::Test {
protected:
    FakeDialogs dialogs;
    std::atomic<bool> cancel{false};
    ui::ProgressDialog dialog{EnglishMessages(), dialogs, cancel};
    // Adds a finished share of `percent` of the run, as the walk reports it.
    void Report(int percent) {
        // ShowDone takes the total so far, not the latest step, so the shares are added up here:
        // Report(8) and then Report(10) leave the bar at 18.
        done = listing::AddShare(done, listing::kWholeRun / 100 * static_cast<listing::Share>(percent));
        dialog.ShowDone(done);
    }
    listing::Share done = 0;
};

TEST_F(ProgressTest, StartsWithMessage111AndARunningTimer) {
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("lblProgress"))->text(),
              ui::ToQt(EnglishMessages()[Msg::Scanning]));
    EXPECT_EQ(dialog.findChild<QPushButton*>(QStringLiteral("cmdCancel"))->text(),
              ui::ToQt(EnglishMessages()[Msg::CancelButton]));
    EXPECT_EQ(dialog.barValue(), 0);
    EXPECT_TRUE(dialog.timerActive());
}

TEST_F(ProgressTest, TheAnimationRisesEverMoreSlowlyThenFallsBackToTheReportedProgress) {
    // Shown values 1, 1.95, 2.85, 3.7, ..., 7.75 (10 ticks), ..., 10.45 (19), peak 10.5 (20).
    std::vector<int> bar;
    for (int tick = 0; tick < 20; ++tick) {
        dialog.advanceAnimation();
        bar.push_back(dialog.barValue());
    }
    EXPECT_EQ((std::vector<int>(bar.begin(), bar.begin() + 4)), (std::vector<int>{1, 2, 3, 4}));
    // Each step is 0.05 smaller than the one before, so n ticks add up to n - 0.05 * n(n-1)/2. Ten
    // ticks give 10 - 2.25 = 7.75, shown rounded as 8.
    EXPECT_EQ(bar[9], 8);
    EXPECT_EQ(bar[18], 10);
    EXPECT_TRUE(std::is_sorted(bar.begin(), bar.end()));
    EXPECT_TRUE(dialog.timerActive());
    Report(8);
    EXPECT_GE(dialog.barValue(), 10);  // the animation is still ahead
    int ticks = 0;
    // The limit of 100 ticks turns a timer that never stops into a failed check instead of an
    // endless loop.
    while (dialog.timerActive() && ticks < 100) {
        dialog.advanceAnimation();
        ++ticks;
    }
    EXPECT_FALSE(dialog.timerActive());
    EXPECT_EQ(dialog.barValue(), 8);
    Report(10);
    EXPECT_EQ(dialog.barValue(), 18);
}

TEST_F(ProgressTest, AFastFirstReportStopsTheAnimationAtTheFirstTick) {
    // The first tick alone would show 1, which is already behind the reported 2, so the animation
    // ends there.
    Report(2);
    dialog.advanceAnimation();
    EXPECT_FALSE(dialog.timerActive());
    EXPECT_EQ(dialog.barValue(), 2);
}

TEST_F(ProgressTest, WithoutReportsTheAnimationEndsAtZero) {
    // Continued with the same shrinking steps, the series is back at 0 after 41 ticks (41 - 0.05 *
    // 820), well inside the limit of 100.
    for (int tick = 0; tick < 100 && dialog.timerActive(); ++tick) dialog.advanceAnimation();
    EXPECT_FALSE(dialog.timerActive());
    EXPECT_EQ(dialog.barValue(), 0);
}

TEST_F(ProgressTest, ReportsAboveOneHundredLeaveTheBarAtOneHundred) {
    // The totals would be 60, 90, 115 and 155, so the third report crosses the limit and the
    // fourth starts from beyond it.
    for (int share : {60, 30, 25, 40}) Report(share);
    EXPECT_EQ(dialog.barValue(), 100);
}

TEST_F(ProgressTest, ThePathIsShortenedToTheLabelInTheDialogsFont) {
    dialog.show();
    // The label has its laid-out width only once the window is on screen, and the shortening
    // depends on that width.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QString path = QStringLiteral("/srv");
    for (int i = 0; i < 30; ++i) path += QStringLiteral("/folder-%1").arg(i);
    path += QStringLiteral("/deepest");
    dialog.ShowPath(path);
    auto* label = dialog.findChild<ui::FittedLabel*>(QStringLiteral("lblProgress"));
    EXPECT_TRUE(label->text().endsWith(QStringLiteral(".../deepest"))) << label->text().toStdString();
    EXPECT_TRUE(label->text().startsWith(QStringLiteral("/srv/folder-0")));
    EXPECT_LT(QFontMetricsF(dialog.font()).horizontalAdvance(label->text()), label->Room());
    dialog.ShowPath(QStringLiteral("/short"));
    EXPECT_EQ(label->text(), QStringLiteral("/short"));
}

TEST_F(ProgressTest, CancelAsksAndOnlyYesSetsTheFlag) {
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* button = dialog.findChild<QPushButton*>(QStringLiteral("cmdCancel"));
    dialogs.answers = {QMessageBox::No};
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(cancel.load());
    dialogs.answers = {QMessageBox::Yes};
    // The key goes to the dialog itself, not to the button, so this covers the second way to the
    // same question.
    QTest::keyClick(&dialog, Qt::Key_Escape);  // Escape asks like Cancel
    EXPECT_TRUE(cancel.load());
    ASSERT_EQ(dialogs.questions.size(), 2u);
    EXPECT_EQ(dialogs.questions[1].text, ui::ToQt(EnglishMessages()[Msg::CancelListingQuestion]));
}

}  // namespace
}  // namespace uitest
