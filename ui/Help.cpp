#include "ui/Help.h"

#include <QDesktopServices>
#include <QUrl>

#include "ui/QtText.h"

namespace kartolin::ui {

void ShowHelp(const std::string& helpFile) {
    // As with any help viewer, a failure to open is the browser's to report.
    (void)QDesktopServices::openUrl(QUrl::fromLocalFile(ToQt(helpFile)));
}

}  // namespace kartolin::ui
