#pragma once

#include "mupad_giac_server.h"

#include "compute/engines/computation_road_fixture.h"
#include "compute/engines/maple/maple_engine.h"
#include "compute/engines/mupad/mupad_engine.h"
#include "platform/plot_canvas/qt_plot_canvas.h"
#include "plots/plot_record.h"

#include <QImage>
#include <QPainter>
#include <memory>

// The compute road answered for real by Giac: the program's session with the Maple engine over its kernel library
// and the MuPAD engine over the program's server, each with a Giac child found beside the program, their digits
// option (key 809) at 10.
class GiacEnginesRoadTest : public ComputationRoadTest {
protected:
    void SetUp() override {
        ComputationRoadTest::SetUp();
        RegisterGiacMupadServer(TESVIK_GIAC_CHILD);
        m_app.m_folders[10002] = TESVIK_PROGRAM_DIR;
        SetSetting(808, 809, 10);
        m_session = std::make_unique<CComputationSession>(
            &Settings(), &m_messages, &m_app, CTrafficLog::ForProgram(&Settings(), &m_messages, &m_app),
            [](int engine, CEngineConnection& connection) -> std::unique_ptr<CCasEngine> {
                if (engine == CCasSession::ENGINE_MUPAD)
                    return std::make_unique<CMupadEngine>(connection);
                return std::make_unique<CMapleEngine>(connection);
            },
            &MakeEngineComputation);
    }

    // The record's plot made by the session and drawn at once on a white picture of 600 by 400; with `asPicture`
    // drawn once more as the picture a frame keeps of it.
    QImage MakePlot(CPlotRecord& record, bool asPicture = false) {
        QImage image(600, 400, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        CQtPlotCanvas canvas(painter);
        CPlotDrawRecord request;
        request.host = &m_host;
        request.width = image.width();
        request.height = image.height();
        request.flags = CPlotDrawRecord::FLAG_DRAW_AT_ONCE;
        request.target = request.attribute = &canvas;
        m_session->NewPlot(nullptr, request, record, nullptr);
        if (asPicture) {
            request.flags = CPlotDrawRecord::FLAG_PICTURE;
            m_session->DrawPlot(request, record, nullptr, nullptr);
        }
        painter.end();
        return image;
    }
};
