/*
 * Shows each Prompter question as a modal QMessageBox or a static QFileDialog call, parented to
 * QApplication::activeWindow(), and turns the button pressed into the bool or UnsavedChoice that
 * callers expect.
 */
#include "widget_prompter.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace tervox {

namespace {
QMessageBox::StandardButton show(QMessageBox::Icon icon, const QString& title, const QString& text,
                                 QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, title, text, buttons, QApplication::activeWindow());
    // exec() blocks until the box closes and returns the standard button that was pressed.
    return static_cast<QMessageBox::StandardButton>(box.exec());
}
} // namespace

void WidgetPrompter::information(const QString& title, const QString& text)
{
    show(QMessageBox::Information, title, text, QMessageBox::Ok);
}

void WidgetPrompter::plain(const QString& title, const QString& text)
{
    show(QMessageBox::NoIcon, title, text, QMessageBox::Ok);
}

bool WidgetPrompter::okCancel(const QString& title, const QString& text)
{
    // Any result other than Ok, Cancel included, counts as a refusal.
    return show(QMessageBox::NoIcon, title, text, QMessageBox::Ok | QMessageBox::Cancel) ==
           QMessageBox::Ok;
}

bool WidgetPrompter::yesNo(const QString& title, const QString& text)
{
    return show(QMessageBox::NoIcon, title, text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

bool WidgetPrompter::confirmDelete(const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Yes | QMessageBox::No,
                    QApplication::activeWindow());
    // No is both the default and the escape button, so neither Enter nor Escape confirms a
    // deletion; only clicking Yes does.
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

UnsavedChoice WidgetPrompter::saveDiscardCancel(const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Warning, title, text,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                    QApplication::activeWindow());
    // Enter saves and Escape cancels.
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Save:
        return UnsavedChoice::Save;
    case QMessageBox::Discard:
        return UnsavedChoice::Discard;
    // Any other result maps to Cancel, which keeps the asking window open.
    default:
        return UnsavedChoice::Cancel;
    }
}

QString WidgetPrompter::chooseFolder(const QString& title, const QString& startDir)
{
    // A cancelled Qt file dialog returns an empty string, and callers receive it as it is.
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(), title, startDir);
}

QString WidgetPrompter::chooseOpenFile(const QString& title, const QString& startDir,
                                       const QString& filter)
{
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), title, startDir, filter);
}

QString WidgetPrompter::chooseSaveFile(const QString& title, const QString& startPath,
                                       const QString& filter)
{
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), title, startPath, filter);
}

} // namespace tervox
