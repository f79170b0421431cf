// The import dialog's model: what a question bank holds (its format, title, quiz type, number
// of questions and every question left out with the reason), and the wizard's header area, in
// which the host sets the title, the numbers of rounds and tie breakers and the file name under
// the wizard's rules and messages. "Import" writes the quiz (or, split, several)
// through the wizard's writer; "Cancel" writes nothing. The Qt view only mirrors it.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "authoring/quiz_header_area.h"
#include "authoring/quiz_import.h"
#include "core/control.h"
#include "core/control_set.h"
#include "core/message_boxes.h"
#include "core/services.h"

namespace kq {

class ImportDialog : public ModelFrame {
public:
    ImportDialog(ImportSource source, QString workDir, MessageBoxes& boxes, Clock& clock);

    // --- The one door (WindowModel) ---
    void Handle(Control& control, const ControlEvent& event) override;
    QString Title() const override { return QStringLiteral("Import Quiz"); }
    int Height() const override { return kHeight; }

    static constexpr int kWidth = 6000;
    static constexpr int kHeight = 5340;

    // Called with the names of the quiz files written, once the dialog has closed after them.
    std::function<void(const QStringList&)> onImported;

private:
    void Build();
    void Fill();
    void Imp_Ok_Click();
    void Imp_Cancel_Click();
    void ShowNote();

    ImportSource source_;
    QString workDir_;
    MessageBoxes& boxes_;
    Clock& clock_;
    Control Imp_Source;  // "From: file (format)"
    Control Imp_Preview;
    QuizHeaderArea header_;
    Control Imp_Split;
    Control Imp_Note;
    Control Imp_Ok;
};

// The preview's lines: format, title, type, questions, and the skipped ones with reasons.
QStringList ImportPreview(const ImportSource& source);

}  // namespace kq
