// The Format dialog's preview picture: a listing's text drawn as a small sheet of paper.
#pragma once

#include <QFont>
#include <QPixmap>
#include <QString>

namespace kartolin::ui {

// The lines of `text` (CR LF or LF ends) in `font` on white paper with a thin frame; the
// picture is as large as the text, at most `maxLines` lines (later lines are left off).
QPixmap PaperPicture(const QString& text, const QFont& font, int maxLines);

// A small fixed-pitch font for previews: the system's fixed font at `points`.
QFont PreviewFont(double points);

}  // namespace kartolin::ui
