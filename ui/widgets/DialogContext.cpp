/*
 * Small helpers that dialogs share for preparing display text and reporting problems. Both
 * reporting functions go through ctx.dialogs, so whoever supplies the context decides how a
 * message appears.
 */
#include "ui/widgets/DialogContext.h"

#include <QLineEdit>
#include <QWidget>

#include "text/SizeText.h"
#include "lang/ErrorText.h"

namespace kartolin::ui {

QString Grouped(const DialogContext& ctx, int64_t value) { return ToQt(text::FormatGrouped(value, ctx.locale)); }

QString WithoutAccessKey(const QString& caption) {
    QString out;
    out.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&') {
            // A pair is consumed together and gives one mark, while a single mark is dropped:
            // "&Save && E&xit" becomes "Save & Exit".
            if (i + 1 < caption.size() && caption[i + 1] == u'&') {
                out += u'&';
                ++i;
            }
            continue;
        }
        out += caption[i];
    }
    return out;
}

void ReportSaveFailure(const DialogContext& ctx, QWidget* parent, const kartolin::Status& saved) {
    if (saved.ok()) return;
    const QString reason = MessageText(lang::ErrorText(saved.error(), ctx.messages));
    const QString text =
        Message(ctx, lang::Msg::SettingsNotSaved).arg(reason) + u'\n' + Message(ctx, lang::Msg::ValuesApplyThisSession);
    ctx.dialogs.Tell(parent, QMessageBox::Warning, text);
}

void RefuseInput(const DialogContext& ctx, QWidget* parent, const QString& text, QWidget* field) {
    ctx.dialogs.Tell(parent, QMessageBox::Warning, text);
    if (!field) return;
    // A field on a hidden page (an Options tab) is brought into view by its caller.
    field->setFocus(Qt::OtherFocusReason);
    // Selecting the text lets the user type straight over the refused value.
    if (auto* edit = qobject_cast<QLineEdit*>(field)) edit->selectAll();
}

}  // namespace kartolin::ui
