/*
 * Records what a QPainter draws instead of turning it into pixels. The device reports its given
 * size at 96 dpi and hands out its one Engine. The engine appends each line, text and pixmap
 * target to the log's public lists, and tags lines and texts with the pen colour in force at the
 * time. Pen changes arrive through updateState before the draws they apply to. The rest of the
 * painter state is dropped, and polygons are discarded.
 */
#pragma once

#include <QColor>
#include <QLineF>
#include <QList>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QTextItem>

// A paint device that keeps what was drawn on it: lines, texts and pictures with the pen in force, so
// tests read the ruler's ticks and labels instead of guessing them from pixels.
class PaintLog : public QPaintDevice
{
public:
    struct Line {
        QLineF line;
        QColor colour;
    };
    struct Text {
        QPointF at;  // the left end of the base line
        QString text;
        QColor colour;
    };

    // The engine keeps this pointer to append into the lists, so it is a member and lives exactly
    // as long as the log.
    explicit PaintLog(const QSize& size) : m_oSize(size), m_oEngine(this) {}
    ~PaintLog() override = default;

    // QPaintDevice declares this method const, which is why m_oEngine is mutable.
    QPaintEngine* paintEngine() const override { return &m_oEngine; }

    QList<Line> lines;
    QList<Text> texts;
    QList<QRectF> pictures;

    // The texts in this colour, in drawing order.
    QList<Text> TextsIn(const QColor& colour) const
    {
        // QColor's == must match exactly, so a colour that differs only slightly is not returned.
        QList<Text> found;
        for (const Text& t : texts) {
            if (t.colour == colour) {
                found << t;
            }
        }
        return found;
    }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
            case PdmWidth:
                return m_oSize.width();
            case PdmHeight:
                return m_oSize.height();
            case PdmWidthMM:
                // Millimetres at the 96 dpi reported below, truncated: 400 px gives 400 * 254 /
                // 960 = 105 mm.
                return m_oSize.width() * 254 / 960;
            case PdmHeightMM:
                return m_oSize.height() * 254 / 960;
            case PdmNumColors:
                return 0x7fffffff;
            case PdmDepth:
                return 32;
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY:
                return 96;
            case PdmDevicePixelRatio:
                return 1;
            case PdmDevicePixelRatioScaled:
                return static_cast<int>(devicePixelRatioFScale());
        }
        // Any metric not listed answers 0.
        return 0;
    }

private:
    class Engine : public QPaintEngine
    {
    public:
        // Declaring every feature makes QPainter hand its draws to this engine as calls rather
        // than emulating them.
        explicit Engine(PaintLog* log) : QPaintEngine(QPaintEngine::AllFeatures), m_pLog(log) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        Type type() const override { return QPaintEngine::User; }
        void updateState(const QPaintEngineState& changed) override
        {
            // Only the pen is kept, so each recorded colour is the pen's colour at the moment of
            // the draw.
            if (changed.state() & QPaintEngine::DirtyPen) {
                m_oPen = changed.pen();
            }
        }
        void drawLines(const QLineF* lines, int count) override
        {
            for (int i = 0; i < count; ++i) {
                m_pLog->lines << Line{lines[i], m_oPen.color()};
            }
        }
        void drawLines(const QLine* lines, int count) override
        {
            for (int i = 0; i < count; ++i) {
                m_pLog->lines << Line{QLineF(lines[i]), m_oPen.color()};
            }
        }
        void drawTextItem(const QPointF& at, const QTextItem& item) override
        {
            // Text also takes the pen colour, since QPainter draws text with the pen.
            m_pLog->texts << Text{at, item.text(), m_oPen.color()};
        }
        // Only where a pixmap lands is kept, not its pixels.
        void drawPixmap(const QRectF& target, const QPixmap&, const QRectF&) override { m_pLog->pictures << target; }
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}

    private:
        PaintLog* m_pLog;
        QPen m_oPen;
    };

    QSize m_oSize;
    mutable Engine m_oEngine;
};
