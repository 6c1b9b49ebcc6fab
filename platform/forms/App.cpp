/*
 * Keeps the program-wide state behind the static App methods in one AppState built at first use:
 * the title, the single-instance claim, the loaded forms, the form active last and the count of
 * open modal loops. Form reports loading, unloading, activation, destruction and modal entry and
 * exit here. When a form leaves the list, a zero-delay timer checks, once the current event has
 * returned, whether the running program has no form and no modal loop left, and ends it then.
 * PrevInstance decides once, so the instance key is the title at that first call.
 */
#include "App.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "Form.h"
#include "InstanceServer.h"
#include "TestHook.h"
#include "platform/runtime/AppPath.h"

namespace forms {

namespace {

struct AppState {
    QString title = QStringLiteral("モルビク");
    std::optional<bool> prevInstance;
    QString instanceKey;
    InstanceServer instanceServer;
    std::vector<Form*> loadedForms;
    QPointer<Form> lastActive;
    int modalDepth = 0;
    bool running = false;
};

// A function-local static, so the state is built on the first call from any method.
AppState& state() {
    static AppState app;
    return app;
}

// Once the running event has returned: with no form loaded and no modal form
// pending, the program is over.
void endWhenNoFormIsLeft() {
    QTimer::singleShot(0, [] {
        const AppState& app = state();
        // Checking running keeps an unload before Run or after exec has returned from ending the
        // program.
        if (app.running && app.loadedForms.empty() && app.modalDepth == 0) {
            App::End(0);
        }
    });
}

}  // namespace

QString App::Path() {
    return vb::AppPath();
}

QString App::Title() {
    return state().title;
}

void App::SetTitle(const QString& title) {
    state().title = title;
}

bool App::PrevInstance() {
    AppState& app = state();
    // The claim is made once and its answer cached, so a later SetTitle changes neither the answer
    // nor the key ActivatePrevInstance uses.
    if (!app.prevInstance) {
        app.instanceKey = app.title;
        app.prevInstance = app.instanceServer.claim(app.instanceKey, [] { BringToFront(); });
    }
    return *app.prevInstance;
}

bool App::ActivatePrevInstance() {
    return PrevInstance() && InstanceServer::requestActivation(state().instanceKey);
}

QWidget* App::FrontWindow() {
    if (QWidget* modal = QApplication::activeModalWidget()) {
        return modal;
    }
    if (QWidget* active = QApplication::activeWindow()) {
        return active;
    }
    const AppState& app = state();
    if (app.lastActive && app.lastActive->isVisible()) {
        return app.lastActive;
    }
    // Last fallback: the first shown form in load order.
    const auto visible = std::find_if(app.loadedForms.begin(), app.loadedForms.end(),
                                      [](const Form* form) { return form->isVisible(); });
    return visible == app.loadedForms.end() ? nullptr : *visible;
}

void App::BringToFront() {
    if (QWidget* window = FrontWindow()) {
        ActivateWindow(window);
    }
}

void App::ActivateWindow(QWidget* window) {
    if (window == nullptr) {
        return;
    }
    QWidget* top = window->window();
    if (top->isMinimized()) {
        // Only the minimized bit is cleared, so a window that was maximized comes back maximized.
        top->setWindowState((top->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    }
    if (top->isHidden()) {
        top->show();
    }
    top->raise();
    top->activateWindow();
}

int App::Run() {
    AppState& app = state();
    if (app.loadedForms.empty()) {
        return 0;
    }
    app.running = true;
    const int exitCode = QApplication::exec();
    app.running = false;
    return exitCode;
}

void App::End(int exitCode) {
    // When the test hook records the end, shutdown is skipped and the caller goes on.
    if (TestHook::recordEnd(exitCode)) {
        return;
    }
    // The instance server is closed before exit so that its socket is released.
    state().instanceServer.close();
    std::fflush(nullptr);
    std::exit(exitCode);
}

void App::formLoaded(Form* form) {
    AppState& app = state();
    // A form loaded again is not added twice, so one unload removes it.
    if (std::find(app.loadedForms.begin(), app.loadedForms.end(), form) == app.loadedForms.end()) {
        app.loadedForms.push_back(form);
    }
}

void App::formUnloaded(Form* form) {
    std::erase(state().loadedForms, form);
    endWhenNoFormIsLeft();
}

bool App::formActivated(Form* form) {
    AppState& app = state();
    if (app.lastActive == form) {
        return false;
    }
    app.lastActive = form;
    return true;
}

void App::formDestroyed(Form* form) {
    AppState& app = state();
    // Only a form still in the list schedules the end check, so destroying an already unloaded
    // form does not schedule a second one.
    if (std::find(app.loadedForms.begin(), app.loadedForms.end(), form) != app.loadedForms.end()) {
        std::erase(app.loadedForms, form);
        endWhenNoFormIsLeft();
    }
}

void App::modalEntered() {
    ++state().modalDepth;
}

void App::modalLeft() {
    --state().modalDepth;
}

}  // namespace forms
