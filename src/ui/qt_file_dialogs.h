// The desktop's file dialogs for the window models.
#pragma once

#include <QPointer>
#include <QWidget>

#include "core/file_dialogs.h"

namespace kq {

// Puts the FileDialogs calls on the desktop's dialogs, over a parent that may be changed.
class QtFileDialogs : public FileDialogs {
public:
    explicit QtFileDialogs(QWidget* parent = nullptr) : parent_(parent) {}

    void SetParent(QWidget* parent) { parent_ = parent; }

    QString OpenFile(const QString& title, const QStringList& filters) override;
    QString SaveFile(const QString& title, const QString& suggested, const QStringList& filters,
                     int* filter) override;

private:
    // A QPointer, so a destroyed parent reads as null and the dialogs then open without one.
    QPointer<QWidget> parent_;
};

}  // namespace kq
