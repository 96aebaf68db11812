// Charts of the management reports (pie and bar), drawn with Qt Charts.
#include "platform/report/PreparedReport.h"
#include "platform/report/ReportValue.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QGraphicsScene>
#include <QPieLegendMarker>
#include <QPieSeries>
#include <QPieSlice>
#include <QValueAxis>

namespace platform::report {

// Percentage of the sum of all points: 30 beside 90 gives 25. An index out of range or a zero
// total gives 0, which avoids a division by zero.
double chartPointShare(const PreparedItem& item, size_t i)
{
    double total = 0;
    for (const auto& p : item.chartPoints) total += p.second;
    if (i >= item.chartPoints.size() || total == 0) return 0;
    return item.chartPoints[i].second * 100.0 / total;
}

// Joins the name, the formatted value and the bracketed share, leaving out what the item does not
// ask for. The space goes in only when text precedes it, so an unnamed point has no leading blank.
std::string chartPointLabel(const PreparedItem& item, size_t i)
{
    if (i >= item.chartPoints.size()) return {};
    std::string t = item.chartPoints[i].first;
    if (!item.chartValueFormat.empty())
        t += (t.empty() ? "" : " ") + formatValue(Value{item.chartPoints[i].second}, item.chartValueFormat);
    if (item.chartPercent)
        t += (t.empty() ? "" : " ") + std::string("(") + formatFloatMask("#0.0", chartPointShare(item, i)) + "%)";
    return t;
}

void renderChart(const PreparedItem& item, QPainter& painter, const QRectF& target)
{
    // Also keeps the division by the width below away from zero.
    if (target.width() < 1 || target.height() < 1) return;
    // Lay the chart out at a screen-like size and scale it into the target, so
    // fonts keep their proportions whatever the output resolution.
    const double baseWidth = 600;
    // Same proportions as the target, so 300 x 150 is laid out at 600 x 300 and shrunk by half
    // both ways, without distortion.
    const QSizeF size(baseWidth, baseWidth * target.height() / target.width());
    QGraphicsScene scene;
    auto* chart = new QChart;
    // The scene is rendered once, straight away, so an animation would be caught before its end.
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundRoundness(0);
    if (!item.chartTitle.empty()) chart->setTitle(QString::fromStdString(item.chartTitle));
    chart->legend()->setVisible(item.chartLegend);
    // Every kind other than "bar" is drawn as a pie.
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
        // An axis has to belong to the chart before the series can attach to it, and so does the
        // series. The chart takes ownership of both.
        chart->addAxis(ax, Qt::AlignBottom);
        series->attachAxis(ax);
        auto* ay = new QValueAxis;
        // Leaves a tenth of headroom, so a maximum of 200 gives an axis to 220. With no positive
        // value the range is 0 to 1, not an empty one.
        ay->setRange(0, maxV > 0 ? maxV * 1.1 : 1);
        chart->addAxis(ay, Qt::AlignLeft);
        series->attachAxis(ay);
        // Overrides chartLegend: the single bar set has no name to show, and the categories are on
        // the axis.
        chart->legend()->setVisible(false);
    } else {
        auto* series = new QPieSeries;
        const bool valores = !item.chartValueFormat.empty() || item.chartPercent;
        // With the values on the slices the pie leaves room around it for them.
        if (valores) series->setPieSize(0.5);
        for (size_t i = 0; i < item.chartPoints.size(); ++i) {
            auto* slice = series->append(QString::fromStdString(chartPointLabel(item, i)), item.chartPoints[i].second);
            slice->setLabelVisible(true);
        }
        // The legend's markers exist only after this call and start with the slice labels, so they
        // are renamed afterwards.
        chart->addSeries(series);
        // The legend names the slices; their values are on them.
        if (valores)
            for (auto* m : chart->legend()->markers(series))
                if (auto* pm = qobject_cast<QPieLegendMarker*>(m))
                    if (int i = static_cast<int>(series->slices().indexOf(pm->slice()));
                        i >= 0 && static_cast<size_t>(i) < item.chartPoints.size())
                        pm->setLabel(QString::fromStdString(item.chartPoints[static_cast<size_t>(i)].first));
    }
    chart->setGeometry(QRectF(QPointF(0, 0), size));
    // The scene now owns the chart and deletes it on return, together with its series and axes.
    scene.addItem(chart);
    scene.setSceneRect(QRectF(QPointF(0, 0), size));
    scene.render(&painter, target, scene.sceneRect(), Qt::IgnoreAspectRatio);
}

} // namespace platform::report
