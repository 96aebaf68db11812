// Charts of the management reports (pie and bar), drawn with Qt Charts.
#include "platform/report/PreparedReport.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QGraphicsScene>
#include <QPieSeries>
#include <QPieSlice>
#include <QValueAxis>

namespace platform::report {

void renderChart(const PreparedItem& item, QPainter& painter, const QRectF& target)
{
    if (target.width() < 1 || target.height() < 1) return;
    // Lay the chart out at a screen-like size and scale it into the target, so
    // fonts keep their proportions whatever the output resolution.
    const double baseWidth = 600;
    const QSizeF size(baseWidth, baseWidth * target.height() / target.width());
    QGraphicsScene scene;
    auto* chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundRoundness(0);
    if (!item.chartTitle.empty()) chart->setTitle(QString::fromStdString(item.chartTitle));
    chart->legend()->setVisible(item.chartLegend);
    if (item.chartKind == "bar") {
        auto* set = new QBarSet(QString());
        QStringList categories;
        double maxV = 0;
        for (const auto& [label, v] : item.chartPoints) {
            *set << v;
            categories << QString::fromStdString(label);
            maxV = std::max(maxV, v);
        }
        auto* series = new QBarSeries;
        series->append(set);
        chart->addSeries(series);
        auto* ax = new QBarCategoryAxis;
        ax->append(categories);
        chart->addAxis(ax, Qt::AlignBottom);
        series->attachAxis(ax);
        auto* ay = new QValueAxis;
        ay->setRange(0, maxV > 0 ? maxV * 1.1 : 1);
        chart->addAxis(ay, Qt::AlignLeft);
        series->attachAxis(ay);
        chart->legend()->setVisible(false);
    } else {
        auto* series = new QPieSeries;
        for (const auto& [label, v] : item.chartPoints) {
            auto* slice = series->append(QString::fromStdString(label), v);
            slice->setLabelVisible(true);
        }
        chart->addSeries(series);
    }
    chart->setGeometry(QRectF(QPointF(0, 0), size));
    scene.addItem(chart);
    scene.setSceneRect(QRectF(QPointF(0, 0), size));
    scene.render(&painter, target, scene.sceneRect(), Qt::IgnoreAspectRatio);
}

} // namespace platform::report
