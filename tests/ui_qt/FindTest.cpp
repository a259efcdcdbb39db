// The choice of a search window: nothing to choose with none or one, a list otherwise.
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "findimport/FindWindowSource.h"
#include "tests/support/EnglishMessages.h"
#include "ui/QtText.h"
#include "ui/FindWindowDialog.h"
#include "lang/Msg.h"

using namespace kartolin;
using kartolin::lang::Msg;

namespace uitest {
namespace {

using testsupport::EnglishMessages;

// Checks how a search window is chosen from a list of titles with numbers. The result is a
// position in that list, or nullopt for no choice. Choose answers at once for an empty list or a
// single entry and shows a modal dialog for two; the other tests drive that dialog, once directly
// and once through Choose.
TEST(FindWindowChoice, NoneIsNothingAndOneIsTakenWithoutAsking) {
    EXPECT_EQ(ui::FindWindowDialog::Choose(nullptr, EnglishMessages(), {}), std::nullopt);
    // The answer is position 0, not the entry's number 7.
    EXPECT_EQ(ui::FindWindowDialog::Choose(nullptr, EnglishMessages(), {{"Only", 7}}), std::optional<std::size_t>(0));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(FindWindowChoice, EqualTitlesAreTwoEntriesAndOkNeedsASelection) {
    ui::FindWindowDialog dialog(EnglishMessages());
    // Two entries share a title and differ only in their number, so the position alone tells them
    // apart.
    dialog.Initialize({{"Search", 1}, {"Search", 2}, {"Other", 3}});
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* list = dialog.findChild<QListWidget*>(QStringLiteral("lstFind"));
    auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("cmdOK"));
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(0)->text(), list->item(1)->text());
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("Label1"))->text(),
              ui::ToQt(EnglishMessages()[Msg::SelectFindWindow]));

    // clearSelection leaves the current row as it is, so this shows that OK goes by the selection
    // and not by the current row.
    list->clearSelection();
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.choice(), std::nullopt);

    // Setting the current row selects it again; row 1 is the second "Search", and OK now closes
    // the dialog.
    list->setCurrentRow(1);
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.choice(), std::optional<std::size_t>(1));
}

TEST(FindWindowChoice, CancelAndTheCloseBoxChooseNothing) {
    for (const bool closeBox : {false, true}) {
        // Choose blocks until the dialog is closed, so the click is queued beforehand and runs
        // inside the dialog's own event loop.
        QTimer::singleShot(0, [closeBox] {
            auto* dialog = qobject_cast<ui::FindWindowDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            if (closeBox) {
                dialog->close();
            } else {
                QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("cmdCancel")), Qt::LeftButton);
            }
        });
        EXPECT_EQ(ui::FindWindowDialog::Choose(nullptr, EnglishMessages(), {{"A", 1}, {"B", 2}}), std::nullopt)
            << closeBox;
    }
}

}  // namespace
}  // namespace uitest
