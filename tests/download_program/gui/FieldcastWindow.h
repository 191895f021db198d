#pragma once
// Opens Fieldcast's main window as the program does without a command line:
// a fresh model started up, the window made over it and shown.
#include "download_program/MainModel.h"
#include "download_program/gui/frmmain.h"

#include <QTest>
#include <gtest/gtest.h>

#include <memory>

inline void OpenFieldcastWindow(std::unique_ptr<fieldcast::MainModel>& model,
                                std::unique_ptr<fieldcast::frmmain>& window) {
    window.reset();
    model = std::make_unique<fieldcast::MainModel>();
    model->setExitHandler([](int) {});
    model->startUp();
    model->runCommandLine("");
    window = std::make_unique<fieldcast::frmmain>(*model);
    model->ui.visible = true;
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
}
