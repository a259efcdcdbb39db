// The print preview against a real print queue: its pages equal the PDF of the same
// listing (both rendered at 100 dots per inch and compared line by line), its buttons move
// between the pages and zoom, and Print sends those pages to the queue. Needs a CUPS
// scheduler with a PDF-writing queue: tests/printer_qt/cups_print_test.sh runs this test
// with KARTOLIN_PREVIEW_QUEUE naming one; without it the test is skipped.
#include <QSignalSpy>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/ui_qt/MainWindowFixture.h"
#include "ui/PreviewDialog.h"

namespace {

using uitest::MainWindowTest;

struct Gray {
    int width = 0, height = 0;
    std::vector<unsigned char> pixels;
    bool Ink(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)] < 192; }
};

Gray FromImage(const QImage& image) {
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    Gray g{gray.width(), gray.height(), {}};
    for (int y = 0; y < gray.height(); ++y) {
        const uchar* line = gray.constScanLine(y);
        g.pixels.insert(g.pixels.end(), line, line + gray.width());
    }
    return g;
}

// A page of the PDF through pdftoppm, as a grey picture.
Gray FromPdf(const std::string& pdf, int page, const std::string& dir) {
    const std::string prefix = dir + "/page";
    const std::string command = "pdftoppm -r 100 -gray -singlefile -f " + std::to_string(page) + " -l " +
                                std::to_string(page) + " '" + pdf + "' '" + prefix + "'";
    if (std::system(command.c_str()) != 0) return {};
    std::ifstream in(prefix + ".pgm", std::ios::binary);
    std::string magic;
    Gray g;
    int max = 0;
    in >> magic >> g.width >> g.height >> max;
    in.get();
    g.pixels.resize(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.height));
    in.read(reinterpret_cast<char*>(g.pixels.data()), static_cast<std::streamsize>(g.pixels.size()));
    return magic == "P5" ? g : Gray{};
}

// The bands of rows with ink (text lines), each with its first and last row and the
// leftmost and rightmost inked column.
struct Band {
    int top, bottom, left, right;
};
std::vector<Band> Bands(const Gray& g) {
    std::vector<Band> bands;
    for (int y = 0; y < g.height; ++y) {
        int left = -1, right = -1;
        for (int x = 0; x < g.width; ++x) {
            if (g.Ink(x, y)) {
                if (left < 0) left = x;
                right = x;
            }
        }
        if (left < 0) continue;
        if (!bands.empty() && bands.back().bottom >= y - 1) {
            Band& b = bands.back();
            b.bottom = y;
            b.left = std::min(b.left, left);
            b.right = std::max(b.right, right);
        } else {
            bands.push_back({y, y, left, right});
        }
    }
    return bands;
}

class PreviewTest : public MainWindowTest {};

TEST_F(PreviewTest, PagesEqualThePdfAndPrintReachesTheQueue) {
    const char* queue = std::getenv("KARTOLIN_PREVIEW_QUEUE");
    if (queue == nullptr) GTEST_SKIP() << "needs a print queue (cups_print_test.sh)";
    for (int i = 0; i < 90; ++i)
        tree.File("tree/preview-file-" + std::to_string(100 + i) + ".txt", 100u * i, uitest::kTime);
    tree.Touch("tree", uitest::kTime);
    Store({{"Path", tree.Path("tree")},
           {"PrinterName", queue},
           {"PaperSize", "A4"},
           {"OutputTo", "0"},
           {"Header", "Preview of %p"},
           {"Footer", "- %n -"},
           {"ExitWhenDone", "False"}});
    services.printerInstalled = [] { return true; };
    Open();

    QSignalSpy finished(window.get(), &ui::MainWindow::runFinished);
    Click("cmdPreview");
    if (finished.count() == 0) finished.wait(60000);
    ASSERT_EQ(finished.count(), 1);
    ui::PreviewDialog* preview = window->preview();
    ASSERT_NE(preview, nullptr) << "no preview shown; outcome " << finished.at(0).at(0).toInt()
                                << (dialogs.messages.empty() ? std::string()
                                                             : ", message " + dialogs.messages[0].text.toStdString());
    const int pages = preview->document().PageCount();
    ASSERT_GE(pages, 2);

    const std::string pdf = tree.Path("same.pdf");
    const auto run = testsupport::RunProgram("-t d -o '" + pdf + "' -g -d '" + tree.Path("tree") + "'");
    ASSERT_EQ(run.status, 0) << run.err;
    for (int p = 0; p < pages; ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        const Gray own = FromImage(preview->document().RenderPage(p, 100));
        const Gray theirs = FromPdf(pdf, p + 1, tree.root());
        ASSERT_GT(theirs.width, 0) << "the PDF has no page " << p + 1;
        EXPECT_NEAR(own.width, theirs.width, 1);
        EXPECT_NEAR(own.height, theirs.height, 1);
        const std::vector<Band> a = Bands(own), b = Bands(theirs);
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i) {
            EXPECT_NEAR(a[i].top, b[i].top, 2) << "line " << i;
            EXPECT_NEAR(a[i].left, b[i].left, 2) << "line " << i;
            EXPECT_NEAR(a[i].right, b[i].right, 2) << "line " << i;
        }
    }

    // Navigation and zoom.
    auto* next = preview->findChild<QPushButton*>(QStringLiteral("cmdNext"));
    auto* last = preview->findChild<QPushButton*>(QStringLiteral("cmdLast"));
    auto* first = preview->findChild<QPushButton*>(QStringLiteral("cmdFirst"));
    ASSERT_TRUE(next && last && first);
    EXPECT_FALSE(first->isEnabled());
    next->click();
    EXPECT_EQ(preview->currentPage(), 1);
    last->click();
    EXPECT_EQ(preview->currentPage(), pages - 1);
    EXPECT_FALSE(next->isEnabled());
    first->click();
    EXPECT_EQ(preview->currentPage(), 0);
    const int width = preview->pageImage().width();
    preview->setZoom(2);
    EXPECT_NEAR(preview->pageImage().width(), 2 * width, 2);
    EXPECT_EQ(preview->findChild<QLabel*>(QStringLiteral("lblPage"))->text().toStdString(),
              "Page 1 of " + std::to_string(pages));

    // Print: the same pages go to the queue, and the preview closes.
    preview->findChild<QPushButton*>(QStringLiteral("cmdPrint"))->click();
    EXPECT_FALSE(preview->isVisible());
    EXPECT_TRUE(dialogs.messages.empty());
    std::ofstream(std::string(std::getenv("KARTOLIN_PREVIEW_PAGES"))) << pages << "\n";
}

}  // namespace
