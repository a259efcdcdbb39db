// Conversions between the core's UTF-8 texts and Qt's strings, and the width of a text
// in a Qt font for ShortenPath.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QString>

#include <string>
#include <string_view>

#include "text/TextMeasure.h"

namespace kartolin::ui {

inline QString ToQt(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string FromQt(const QString& text) { return text.toStdString(); }

// A message box shows line breaks as "\n"; the core's texts may use CR LF.
inline QString MessageText(std::string_view text) {
    QString result = ToQt(text);
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return result;
}

// Text widths in a font, as a window or dialog draws them.
class QtTextMeasure final : public text::TextMeasure {
public:
    explicit QtTextMeasure(const QFont& font) : metrics_(font) {}
    double Width(std::string_view text) const override { return metrics_.horizontalAdvance(ToQt(text)); }

private:
    QFontMetricsF metrics_;
};

}  // namespace kartolin::ui
