/*
 * Shows a message box for a style code: the low four bits choose the answers and their order, bits
 * four to six the icon, bits eight and nine the default button. MsgBox first lets TestHook answer
 * in place of a window; otherwise it builds a QMessageBox with one push button per answer, runs it
 * modally under its owner and maps the clicked button back to its answer by its index.
 */
#include "MsgBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <vector>

#include "App.h"
#include "DialogOwner.h"
#include "TestHook.h"

namespace forms {

namespace {

// Unknown button codes, vbOKOnly among them, give OK alone; e.g. vbYesNo + vbQuestion (36) masks
// to 4, giving Yes then No.
std::vector<int> answersOf(int style) {
    switch (style & 0x0F) {
        case vbOKCancel:
            return {vbOK, vbCancel};
        case vbAbortRetryIgnore:
            return {vbAbort, vbRetry, vbIgnore};
        case vbYesNoCancel:
            return {vbYes, vbNo, vbCancel};
        case vbYesNo:
            return {vbYes, vbNo};
        case vbRetryCancel:
            return {vbRetry, vbCancel};
        default:
            return {vbOK};
    }
}

// Any answer without its own text, vbOK included, is labelled OK.
QString buttonText(int answer) {
    switch (answer) {
        case vbCancel:
            return QStringLiteral("キャンセル");
        case vbAbort:
            return QStringLiteral("中止");
        case vbRetry:
            return QStringLiteral("再試行");
        case vbIgnore:
            return QStringLiteral("無視");
        case vbYes:
            return QStringLiteral("はい");
        case vbNo:
            return QStringLiteral("いいえ");
        default:
            return QStringLiteral("OK");
    }
}

// The mask keeps only the icon bits, e.g. vbExclamation + vbDefaultButton2 (304) gives 48, a
// warning icon; a combination not listed shows no icon.
QMessageBox::Icon iconOf(int style) {
    switch (style & 0x70) {
        case vbCritical:
            return QMessageBox::Critical;
        case vbQuestion:
            return QMessageBox::Question;
        case vbExclamation:
            return QMessageBox::Warning;
        case vbInformation:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

// The default button's index; one beyond the buttons falls back to the first.
std::size_t defaultIndex(int style, std::size_t buttons) {
    // vbDefaultButton3 (512) gives index 2: Yes, No, Cancel defaults to Cancel, while vbYesNo with
    // it falls back to Yes.
    const auto index = static_cast<std::size_t>((style >> 8) & 0x03);
    return index < buttons ? index : 0;
}

}  // namespace

int MsgBox(const QString& prompt, int style, const QString& title) {
    const QString shownTitle = title.isEmpty() ? App::Title() : title;
    const std::vector<int> answers = answersOf(style);
    // The answer starts as the default and the hook may overwrite it; a true return means no
    // window is shown.
    const int defaultAnswer = answers[defaultIndex(style, answers.size())];
    int answer = defaultAnswer;
    if (TestHook::answerMsgBox(style, shownTitle, prompt, defaultAnswer, answer)) {
        return answer;
    }

    // From here on the application no longer quits when its last window closes, so closing the box
    // while no other window is visible does not end the program.
    QApplication::setQuitOnLastWindowClosed(false);
    QString text = prompt;
    // CR LF pairs become one newline for the plain-text label.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(iconOf(style), shownTitle, text);
    box.setTextFormat(Qt::PlainText);
    std::vector<QPushButton*> buttons;
    QPushButton* escape = nullptr;
    for (const int value : answers) {
        // One role for all keeps the buttons in the order of the style.
        QPushButton* button = box.addButton(buttonText(value), QMessageBox::ActionRole);
        buttons.push_back(button);
        // Cancel, or the only button of a one-answer box, is what Esc and the frame's close press;
        // Yes/No and Abort/Retry/Ignore leave escape null.
        if (value == vbCancel || answers.size() == 1) {
            escape = button;
        }
    }
    box.setDefaultButton(buttons[defaultIndex(style, buttons.size())]);
    // Without an escape button the box refuses Esc and its frame's close.
    box.setEscapeButton(escape);
    // Gives the box its owner window before it runs modally.
    OwnDialog(box);
    box.exec();
    // The clicked button maps back through its index; when none matches, answer keeps the default.
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (box.clickedButton() == buttons[i]) {
            answer = answers[i];
        }
    }
    return answer;
}

}  // namespace forms
