// The results' pictures drawn with Qt Charts: a chart is laid out in a scene of its own, off
// screen, and painted into an image (PNG) or an SVG generator.
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QBuffer>
#include <QChart>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QHorizontalBarSeries>
#include <QImage>
#include <QLineSeries>
#include <QPainter>
#include <QSvgGenerator>
#include <QValueAxis>
#include <algorithm>

#include "results_charts/results_charts_factory.h"

namespace kq {

namespace {

// Long names would squeeze the plot to nothing; the tables beside the pictures keep them whole.
constexpr int kNameLetters = 24;

// Below this height (in pixels) a chart leaves out what its picture's place already says.
constexpr int kCompactHeight = 240;

// Chart labels read markup ("<b>" would turn bold, "<script>" vanish): a name is escaped to show
// as the text it is.
QString ShortName(const QString& name) {
    QString shown = name.simplified();
    if (shown.size() > kNameLetters) {
        shown = shown.left(kNameLetters - 1) + QChar(0x2026);
    }
    return shown.toHtmlEscaped();
}

QByteArray Paint(QChart* chart, PictureSize size, PictureFormat format) {
    QGraphicsScene scene;
    scene.addItem(chart);  // the scene owns the chart from here on
    const QRectF area(0, 0, size.width, size.height);
    chart->setGeometry(area);
    scene.setSceneRect(area);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (format == PictureFormat::Svg) {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(QSize(size.width, size.height));
        svg.setViewBox(area);
        QPainter painter(&svg);
        painter.setRenderHint(QPainter::Antialiasing);
        scene.render(&painter, area, area);
    } else {
        QImage image(size.width, size.height, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            scene.render(&painter, area, area);
        }
        image.save(&buffer, "PNG");
    }
    return bytes;
}

// Whole numbers only, about eight marks at most, starting at the axis' low end.
void WholeSteps(QValueAxis* axis, int low, int high) {
    constexpr int kMarks = 8;
    const int step = std::max(1, (high - low + kMarks - 1) / kMarks);
    axis->setRange(low, std::max(high, low + step));
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(low);
    axis->setTickInterval(step);
    axis->setLabelFormat(QStringLiteral("%d"));
}

QChart* NewChart(const QString& title) {
    auto* chart = new QChart;
    chart->setTitle(title);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundRoundness(0);
    chart->legend()->setAlignment(Qt::AlignBottom);
    return chart;
}

class QtResultsCharts final : public ResultsCharts {
public:
    QByteArray Race(const std::vector<RaceLine>& lines, PictureSize size,
                    PictureFormat format) override {
        QChart* chart = NewChart(QStringLiteral("The race"));
        auto* rounds = new QValueAxis;
        rounds->setTitleText(QStringLiteral("Round"));
        rounds->setLabelFormat(QStringLiteral("%d"));
        auto* totals = new QValueAxis;
        totals->setTitleText(QStringLiteral("Total"));
        totals->setLabelFormat(QStringLiteral("%d"));
        chart->addAxis(rounds, Qt::AlignBottom);
        chart->addAxis(totals, Qt::AlignLeft);
        int firstRound = 0;
        int lastRound = 1;
        int top = 1;
        bool any = false;
        for (const RaceLine& line : lines) {
            auto* series = new QLineSeries;
            series->setName(ShortName(line.player));
            series->setPointsVisible(true);
            for (const auto& [round, total] : line.totals) {
                series->append(round, total);
                firstRound = any ? std::min(firstRound, round) : round;
                lastRound = std::max(lastRound, round);
                top = std::max(top, total);
                any = true;
            }
            chart->addSeries(series);
            series->attachAxis(rounds);
            series->attachAxis(totals);
        }
        WholeSteps(rounds, std::min(firstRound, lastRound - 1), lastRound);
        WholeSteps(totals, 0, top);
        return Paint(chart, size, format);
    }

    QByteArray Standings(const std::vector<Standing>& standings, PictureSize size,
                         PictureFormat format) override {
        std::size_t bars = std::min(standings.size(), static_cast<std::size_t>(kStandingBars));
        QChart* chart = StandingsChart(standings, bars, size);
        // A name gets the height of its bar; where the bars are too thin to show the names
        // whole, as in the window's short picture, fewer leaders are drawn (the list beside it
        // has them all).
        const std::size_t fit = BarsThatFit(*chart);
        if (fit < bars) {
            delete chart;
            bars = std::max<std::size_t>(1, fit);
            chart = StandingsChart(standings, bars, size);
        }
        return Paint(chart, size, format);
    }

private:
    static QChart* StandingsChart(const std::vector<Standing>& standings, std::size_t bars,
                                  PictureSize size) {
        QChart* chart = NewChart(QStringLiteral("Standings"));
        chart->legend()->hide();
        // In the window the picture is short: the chart's own title and margins left the value
        // axis too little height, and its numbers showed as "...". The window names the picture;
        // saved pictures keep their titles.
        const bool compact = size.height < kCompactHeight;
        if (compact) {
            chart->setTitle(QString());
            chart->setMargins(QMargins(4, 4, 12, 4));
            chart->layout()->setContentsMargins(0, 0, 0, 0);
        }
        auto* points = new QBarSet(QStringLiteral("Points"));
        QStringList names;
        // Drawn from the bottom up: the first place stands at the top.
        for (std::size_t i = bars; i-- > 0;) {
            names << ShortName(standings[i].player);
            *points << standings[i].points;
        }
        auto* series = new QHorizontalBarSeries;
        series->append(points);
        series->setLabelsVisible(true);
        chart->addSeries(series);
        auto* players = new QBarCategoryAxis;
        players->append(names);
        auto* values = new QValueAxis;
        values->setLabelFormat(QStringLiteral("%d"));
        if (!compact) {
            values->setTitleText(QStringLiteral("Points"));
        }
        chart->addAxis(players, Qt::AlignLeft);
        chart->addAxis(values, Qt::AlignBottom);
        series->attachAxis(players);
        series->attachAxis(values);
        int top = 1;
        for (std::size_t i = 0; i < bars; ++i) {
            top = std::max(top, standings[i].points);
        }
        WholeSteps(values, 0, top);
        chart->setGeometry(QRectF(0, 0, size.width, size.height));
        return chart;
    }

    // How many bars leave each name the height of a line of its axis' labels, and the space the
    // axis keeps around a label.
    static std::size_t BarsThatFit(QChart& chart) {
        chart.layout()->activate();
        const QList<QAbstractAxis*> axes = chart.axes(Qt::Vertical);
        if (axes.isEmpty()) {
            return kStandingBars;
        }
        constexpr qreal kLabelPadding = 12;
        const qreal line = QFontMetricsF(axes.first()->labelsFont()).height() + kLabelPadding;
        // The axis gives each name a share of the plot's height with one share spare.
        const auto shares = static_cast<int>(chart.plotArea().height() / line);
        return static_cast<std::size_t>(std::max(1, shares - 1));
    }
};

}  // namespace

std::unique_ptr<ResultsCharts> MakeResultsCharts() {
    return std::make_unique<QtResultsCharts>();
}

}  // namespace kq
