// The map page: draws what the program tells it (pins, lines, dots, view) and
// reports the mouse back through the web channel object "ponte". Every text
// that comes from outside (addresses, hints, labels) goes in as text, never as
// markup.
"use strict";

var mapa = null;
var ponte = null;
var mosaicos = null;
var pinos = {};
var linhas = {};
var pontos = {};
var contagem = { mosaicosCarregados: 0, mosaicosComErro: 0 };

function textoEm(elemento, texto) {
  elemento.textContent = texto === undefined || texto === null ? "" : String(texto);
  return elemento;
}

function dica(camada, texto) {
  camada.unbindTooltip();
  if (texto) camada.bindTooltip(textoEm(document.createElement("span"), texto));
}

function avisaMenu(e, pino) {
  if (!ponte) return;
  var p = e.containerPoint || mapa.latLngToContainerPoint(e.latlng);
  ponte.menuContexto(e.latlng.lat, e.latlng.lng, pino, Math.round(p.x), Math.round(p.y));
}

function iniciaMapa() {
  mapa = L.map("mapa", { crs: L.CRS.EPSG3857, zoomControl: true, attributionControl: true })
    .setView([-15.78, -47.93], 4);
  mapa.on("mousedown", function (e) { if (ponte) ponte.pressionado(e.latlng.lat, e.latlng.lng); });
  mapa.on("mouseup", function () { if (ponte) ponte.solto(); });
  mapa.on("contextmenu", function (e) { avisaMenu(e, 0); });
}

var comandos = {
  mosaicos: function (c) {
    if (mosaicos) mapa.removeLayer(mosaicos);
    mosaicos = L.tileLayer(c.modelo, { key: c.chave, maxZoom: 19, attribution: c.atribuicao || "" });
    mosaicos.on("tileload", function () { contagem.mosaicosCarregados++; });
    mosaicos.on("tileerror", function () { contagem.mosaicosComErro++; });
    mosaicos.addTo(mapa);
  },
  pino: function (c) {
    var icone = L.divIcon({ className: "pino" + (c.classe ? " " + c.classe : ""), html: "<div><span></span></div>",
                            iconSize: [28, 28], iconAnchor: [14, 30], tooltipAnchor: [0, -30] });
    var m = L.marker([c.lat, c.lon], { icon: icone, riseOnHover: true }).addTo(mapa);
    m.on("contextmenu", function (e) { L.DomEvent.stop(e); avisaMenu(e, c.id); });
    m.on("mousedown", function (e) { if (ponte) ponte.pressionado(e.latlng.lat, e.latlng.lng); });
    pinos[c.id] = { marcador: m, rotulo: c.rotulo || "", dica: c.dica || "" };
    textoEm(m.getElement().querySelector("span"), c.rotulo);
    dica(m, c.dica);
  },
  movePino: function (c) { var p = pinos[c.id]; if (p) p.marcador.setLatLng([c.lat, c.lon]); },
  rotulo: function (c) {
    var p = pinos[c.id];
    if (!p) return;
    p.rotulo = c.texto;
    textoEm(p.marcador.getElement().querySelector("span"), c.texto);
  },
  dica: function (c) { var p = pinos[c.id]; if (p) { p.dica = c.texto; dica(p.marcador, c.texto); } },
  removePino: function (c) { var p = pinos[c.id]; if (p) { mapa.removeLayer(p.marcador); delete pinos[c.id]; } },
  linha: function (c) {
    var l = L.polyline(c.pontos, { color: c.cor, opacity: c.opacidade, weight: c.largura });
    linhas[c.id] = { camada: l, dica: c.dica || "", visivel: true };
    dica(l, c.dica);
    l.addTo(mapa);
  },
  mostraLinha: function (c) {
    var l = linhas[c.id];
    if (!l) return;
    l.visivel = c.visivel;
    if (c.visivel) l.camada.addTo(mapa); else mapa.removeLayer(l.camada);
  },
  removeLinha: function (c) { var l = linhas[c.id]; if (l) { mapa.removeLayer(l.camada); delete linhas[c.id]; } },
  ponto: function (c) {
    var p = pontos[c.nome];
    if (!p) {
      p = { camada: L.circleMarker([c.lat, c.lon], { radius: c.tamanho, color: "#d01010", fillOpacity: 1,
                                                   interactive: false }), visivel: false };
      pontos[c.nome] = p;
    }
    p.camada.setLatLng([c.lat, c.lon]);
    p.camada.setRadius(c.tamanho);
    if (c.visivel && !p.visivel) p.camada.addTo(mapa);
    if (!c.visivel && p.visivel) mapa.removeLayer(p.camada);
    p.visivel = c.visivel;
  },
  centraliza: function (c) { mapa.setView([c.lat, c.lon], c.zoom); },
  enquadra: function (c) { mapa.fitBounds([[c.sul, c.oeste], [c.norte, c.leste]]); },
  afasta: function () { mapa.zoomOut(1); },
};

function mapaComando(lista) {
  for (var i = 0; i < lista.length; ++i) comandos[lista[i].op](lista[i]);
  return true;
}

// What the page shows (read by the program's tests).
function mapaEstado() {
  var e = { pinos: [], linhas: [], pontos: {}, zoom: mapa.getZoom(), centro: mapa.getCenter(),
            mosaicosCarregados: contagem.mosaicosCarregados, mosaicosComErro: contagem.mosaicosComErro };
  Object.keys(pinos).forEach(function (id) {
    var p = pinos[id], ll = p.marcador.getLatLng();
    e.pinos.push({ id: Number(id), rotulo: p.marcador.getElement().querySelector("span").textContent,
                   dica: p.dica, lat: ll.lat, lon: ll.lng });
  });
  Object.keys(linhas).forEach(function (id) {
    var l = linhas[id];
    e.linhas.push({ id: Number(id), dica: l.dica, visivel: mapa.hasLayer(l.camada),
                    pontos: l.camada.getLatLngs().length });
  });
  Object.keys(pontos).forEach(function (n) {
    var p = pontos[n], ll = p.camada.getLatLng();
    e.pontos[n] = { visivel: mapa.hasLayer(p.camada), lat: ll.lat, lon: ll.lng };
  });
  return JSON.stringify(e);
}

document.addEventListener("DOMContentLoaded", function () {
  iniciaMapa();
  new QWebChannel(qt.webChannelTransport, function (canal) {
    ponte = canal.objects.ponte;
    ponte.pronta();
  });
});
