// "Import Quiz..." and "Export Quiz..." on the quiz manager's "File" menu: a question bank in
// GIFT, Aiken, CSV or Open Trivia Database JSON becomes a quiz file through the import dialog,
// and a quiz becomes a GIFT or Aiken bank to share.
#include <QFileInfo>

#include "authoring/quiz_export.h"
#include "authoring/quiz_manager.h"
#include "core/app_info.h"
#include "core/file_text.h"

namespace kq {

namespace {

const QStringList kImportFilters = {
    QStringLiteral("Question banks (*.gift *.txt *.aiken *.csv *.json)"),
    QStringLiteral("GIFT (*.gift *.txt)"),
    QStringLiteral("Aiken (*.txt *.aiken)"),
    QStringLiteral("CSV from a spreadsheet (*.csv)"),
    QStringLiteral("Open Trivia Database (*.json)"),
    QStringLiteral("All files (*)"),
};

const QStringList kExportFilters = {
    QStringLiteral("GIFT (*.gift)"),
    QStringLiteral("Aiken (*.txt)"),
};

ExportFormat ExportFormatFor(const QString& path, int filter) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"gift") {
        return ExportFormat::Gift;
    }
    if (suffix == u"aiken") {
        return ExportFormat::Aiken;
    }
    return filter == 1 ? ExportFormat::Aiken : ExportFormat::Gift;
}

}  // namespace

void QuizManager::BuildFileMenu() {
    using K = ControlKind;
    controls_
        .Own(Make(K::MenuItem, QStringLiteral("Import1"), QStringLiteral("Import Quiz..."))
                 .InMenu(QStringLiteral("File"))
                 .Tip(QStringLiteral("Make a quiz from questions kept in GIFT, Aiken, CSV or "
                                     "Open Trivia Database files")))
        .OnClick([this] { Import1_Click(); });
    controls_
        .Own(Make(K::MenuItem, QStringLiteral("Export1"), QStringLiteral("Export Quiz..."))
                 .InMenu(QStringLiteral("File"))
                 .Tip(QStringLiteral("Write the highlighted quiz as a GIFT or Aiken file")))
        .OnClick([this] { Export1_Click(); });
}

void QuizManager::Import1_Click() {
    if (fileDialogs_ == nullptr || draft()) {
        return;  // no dialogs; or a quiz is being entered, whose lines the quiz list holds
    }
    const QString path = fileDialogs_->OpenFile(QStringLiteral("Import Quiz"), kImportFilters);
    if (path.isEmpty()) {
        return;
    }
    ImportSource source;
    const FileResult read = ReadImportFile(path, random_, source);
    if (!read.ok) {
        Tell(QStringLiteral("The file \"%1\" could not be read: %2.")
                 .arg(QFileInfo(path).fileName(), read.error));
        return;
    }
    auto dialog =
        std::make_unique<ImportDialog>(std::move(source), folders_.workDir, boxes_, clock_);
    dialog->onImported = [this](const QStringList& fileNames) { Imported(fileNames); };
    // Shown before the last dialog goes, so that the view lets go of that one first.
    if (showImport) {
        showImport(*dialog);
    }
    import_ = std::move(dialog);
}

// The new quiz stands selected with its lines in view, ready to play.
void QuizManager::Imported(const QStringList& fileNames) {
    list_.Refresh();
    if (!fileNames.isEmpty()) {
        list_.Highlight(fileNames.first(), true);
    }
}

void QuizManager::Export1_Click() {
    if (fileDialogs_ == nullptr || !list_.Reachable()) {
        return;
    }
    const std::optional<QString> highlighted = list_.HighlightedQuiz();
    if (!highlighted) {
        Tell(QStringLiteral("Highlight a quiz in the list, then choose \"Export Quiz...\" again."));
        return;
    }
    const QString fileName = *highlighted;
    QuestionTable table;
    QuizHeader header;
    const QuizLoadResult loaded = ReadQuizFile(folders_.WorkFile(fileName), table, header);
    if (!loaded.ok()) {
        Tell(loaded.Message(fileName));
        return;
    }
    int filter = 0;
    const QString path = fileDialogs_->SaveFile(
        QStringLiteral("Export Quiz"),
        QFileInfo(fileName).completeBaseName() + QStringLiteral(".gift"), kExportFilters, &filter);
    if (path.isEmpty()) {
        return;
    }
    const ExportResult exported = ExportQuiz(ExportFormatFor(path, filter), table, header);
    if (!exported.ok()) {
        Tell(exported.refusal);
        return;
    }
    // UTF-8 with its mark: what other programs expect of these formats, and read back as written.
    const FileResult written =
        WriteFileBytes(path, QByteArray("\xEF\xBB\xBF") + exported.text.toUtf8());
    if (!written.ok) {
        Tell(QStringLiteral("The quiz could not be exported to \"%1\": %2.")
                 .arg(QFileInfo(path).fileName(), written.error));
        return;
    }
    if (showNote) {
        showNote(QStringLiteral("\"%1\" was exported to \"%2\".")
                     .arg(fileName, QFileInfo(path).fileName()));
    }
}

}  // namespace kq
