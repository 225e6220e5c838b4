#pragma once

#include "app/tesvik_app.h"

#include <QApplication>

// The Qt application of the application object: every event passes here, so that input restarts the idle count and
// an exception that a handler lets escape ends in the recovery save instead of an unsaved crash.
class CTesvikApp::CQtApplication : public QApplication {
public:
    CQtApplication(CTesvikApp& app, int& argc, char** argv) : QApplication(argc, argv), m_app(app) {}

    bool notify(QObject* receiver, QEvent* event) override;

private:
    CTesvikApp& m_app;
};
