// Texts are laid out once when the report is prepared: every text without a
// page marker carries its glyphs in the prepared pages (also after they are
// packed and unpacked), and drawing them gives the picture the painter's own
// layout of the same text in the same box gives: the same pixels at the
// 600 dpi the layout is made on, the same place at other resolutions.
#include "platform/report/PreparedReport.h"
#include "platform/report/Report.h"
#include "tests/platform/report/ReportTestSupport.h"

#include <QApplication>
#include <QBuffer>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace platform::report;

namespace {

// Every kind of text box the templates use: alignments across and down,
// wrapped and single-line texts, line breaks, styles, a text too long for
// its box (clipped) and one made smaller to fit, and a page marker.
const char* kModelo = R"({"page":{"size":"Custom","width":120,"height":90,"margins":[5,5,5,5]},
 "font":{"family":"DejaVu Sans","size":8},
 "bands":[{"type":"title","height":80,"objects":[
  {"name":"Esq","left":0,"top":0,"width":50,"height":6,"text":"Texto à esquerda"},
  {"name":"Centro","left":55,"top":0,"width":50,"height":6,"align":"center","valign":"center","text":"Centralizado ção"},
  {"name":"Dir","left":0,"top":8,"width":50,"height":6,"align":"right","valign":"bottom","text":"R$ 1.234,56"},
  {"name":"Quebra","left":55,"top":8,"width":50,"height":14,"text":"Um texto longo que quebra em mais de uma linha da caixa"},
  {"name":"Just","left":0,"top":16,"width":50,"height":14,"align":"justify","text":"Justificado de ponta a ponta em duas linhas ou mais"},
  {"name":"Linhas","left":55,"top":24,"width":50,"height":14,"text":"primeira\nsegunda\r\nterceira"},
  {"name":"Estilos","left":0,"top":32,"width":50,"height":6,"font":{"bold":true,"italic":true,"underline":true,"size":9},"text":"Negrito itálico"},
  {"name":"Corta","left":55,"top":40,"width":30,"height":5,"wordWrap":false,"text":"Texto que não cabe na caixa de uma linha"},
  {"name":"Reduz","left":0,"top":40,"width":40,"height":5,"shrink":true,"font":{"size":12},"text":"Nome do emitente bem comprido"},
  {"name":"Baixo","left":0,"top":48,"width":50,"height":12,"valign":"bottom","align":"right","text":"Embaixo à direita\nem duas"},
  {"name":"Pag","left":55,"top":48,"width":50,"height":6,"text":"Página [PAGE#] de [TOTALPAGES#]"}]}]})";

PreparedPage semLayout(PreparedPage p)
{
    for (auto& b : p.bands)
        for (auto& it : b.items) {
            it.laidOut = false;
            it.layout = {};
        }
    return p;
}

int escuros(const QImage& img, const QRect& r)
{
    int n = 0;
    for (int y = std::max(0, r.top()); y <= std::min(img.height() - 1, r.bottom()); ++y)
        for (int x = std::max(0, r.left()); x <= std::min(img.width() - 1, r.right()); ++x)
            if (qGray(img.pixel(x, y)) < 160) ++n;
    return n;
}

// The dark pixels' bounding box inside a rectangle.
QRect tinta(const QImage& img, const QRect& r)
{
    QRect b;
    for (int y = std::max(0, r.top()); y <= std::min(img.height() - 1, r.bottom()); ++y)
        for (int x = std::max(0, r.left()); x <= std::min(img.width() - 1, r.right()); ++x)
            if (qGray(img.pixel(x, y)) < 160) b |= QRect(x, y, 1, 1);
    return b;
}

class ReportTextLayout : public ::testing::Test {
protected:
    void SetUp() override
    {
        r.loadFromJson(kModelo);
        ASSERT_TRUE(r.prepare());
        ASSERT_EQ(r.prepared().pageCount(), 1);
    }
    Report r;
};

} // namespace

TEST_F(ReportTextLayout, PreparedTextsCarryTheirGlyphs)
{
    const PreparedPage p = r.prepared().page(0);   // packed and unpacked
    int textos = 0;
    for (const auto& b : p.bands)
        for (const auto& it : b.items) {
            if (it.kind != PreparedItem::Text) continue;
            ++textos;
            if (it.name == "Pag") {
                EXPECT_FALSE(it.laidOut) << "a page marker is replaced when the page is drawn";
                continue;
            }
            EXPECT_TRUE(it.laidOut) << it.name;
            ASSERT_FALSE(it.layout.runs.empty()) << it.name;
            size_t glifos = 0;
            for (const auto& run : it.layout.runs) {
                EXPECT_TRUE(run.rawFont().isValid()) << it.name;
                glifos += static_cast<size_t>(run.glyphIndexes().size());
                EXPECT_EQ(run.glyphIndexes().size(), run.positions().size()) << it.name;
            }
            EXPECT_GE(glifos, 8u) << it.name;
            EXPECT_EQ(it.layout.clip, it.name == "Corta") << it.name;
            if (it.name == "Estilos") EXPECT_TRUE(it.layout.runs.front().underline());
        }
    EXPECT_EQ(textos, 11);
}

TEST_F(ReportTextLayout, DrawnAsThePainterLaysTheTextOut)
{
    const PreparedPage p = r.prepared().page(0);
    const PreparedPage q = semLayout(p);
    // At the resolution of the layout: pixel for pixel.
    const QImage com = p.image(600), sem = q.image(600);
    ASSERT_EQ(com.size(), sem.size());
    long diferentes = 0;
    for (int y = 0; y < com.height(); ++y)
        for (int x = 0; x < com.width(); ++x)
            if (qAbs(qGray(com.pixel(x, y)) - qGray(sem.pixel(x, y))) > 48) ++diferentes;
    EXPECT_LE(diferentes, 40) << "of " << com.width() * com.height() << " pixels";
    EXPECT_GT(escuros(com, com.rect()), 5000);

    // At the previews' resolutions: the picture of the PDF's resolution made
    // smaller (each text's ink in the same place, of about the same weight),
    // the lines broken where the engine measured them.
    const double k600 = 600 / 25.4;
    for (const double dpi : {96.0, 150.0, 300.0}) {
        const QImage a = p.image(dpi);
        if (qEnvironmentVariableIsSet("TRANDOR_TELAS")) a.save(QString::fromUtf8(qgetenv("TRANDOR_TELAS")) + "/layout-" + QString::number(dpi) + ".png");
        const double k = dpi / 25.4, escala = k / k600;
        for (const auto& band : p.bands)
            for (const auto& it : band.items) {
                if (it.kind != PreparedItem::Text || !it.laidOut) continue;
                auto caixa = [&](double kk) {
                    return QRectF((p.page.marginLeft + it.rect.left()) * kk,
                                  (p.page.marginTop + band.top + it.rect.top()) * kk, it.rect.width() * kk,
                                  it.rect.height() * kk)
                        .toAlignedRect();
                };
                const QRect ta = tinta(a, caixa(k)), t600 = tinta(com, caixa(k600));
                ASSERT_FALSE(ta.isEmpty()) << it.name << " at " << dpi;
                const int folga = 2 + static_cast<int>(k * 0.25);
                EXPECT_NEAR(ta.left(), t600.left() * escala, folga) << it.name << " at " << dpi;
                EXPECT_NEAR(ta.right(), t600.right() * escala, folga) << it.name << " at " << dpi;
                EXPECT_NEAR(ta.top(), t600.top() * escala, folga) << it.name << " at " << dpi;
                EXPECT_NEAR(ta.bottom(), t600.bottom() * escala, folga) << it.name << " at " << dpi;
            }
    }
}

// A picture read from a field (an issuer's logo) on every document of a
// print is decoded once: its pages share one picture, which the PDF writes once.
TEST(ReportPictures, TheSamePictureOnEveryDocumentIsOnePicture)
{
    QImage logo(64, 64, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    QByteArray png;
    {
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        logo.save(&b, "PNG");
    }
    Report r;
    r.loadFromJson(R"({"page":{"size":"A5","margins":[10,10,10,10]},"bands":[{"type":"title","height":30,"objects":[
        {"name":"Logo","type":"picture","width":20,"height":20,"field":"Parametros.Logo"}]}]})");
    r.setDataSource("Parametros", std::make_shared<reporttest::TableSource>(
                                      std::vector<std::string>{"Logo"},
                                      std::vector<std::vector<Value>>{{png.toStdString()}}));
    ASSERT_TRUE(r.prepare());
    ASSERT_TRUE(r.prepare(true));
    ASSERT_EQ(r.prepared().pageCount(), 2);
    auto imagem = [&](int pagina) {
        for (const auto& b : r.prepared().page(pagina).bands)
            for (const auto& it : b.items)
                if (it.kind == PreparedItem::Picture) return it.image;
        return QImage();
    };
    ASSERT_FALSE(imagem(0).isNull());
    EXPECT_EQ(imagem(0).pixelColor(5, 5), QColor(Qt::blue));
    EXPECT_EQ(imagem(0).cacheKey(), imagem(1).cacheKey());
}
