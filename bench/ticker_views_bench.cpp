// CPU of the ticker's island views under the current display (run it under Xvfb: software
// rendering): the nook's column and the compact slot's coin, which changes every 3.5 s, in a
// window over some seconds; then the same views hidden, where nothing changes and the cost
// should be nil. The quotes come from a loopback stand-in of the price service. Prints the
// share of one core.
#include "app/Settings/Settings.h"
#include "app/Tools/Ticker/TickerController.h"
#include "bench/CpuShare.h"
#include "platform/Icons/QmlModules.h"
#include "platform/Storage/UserDefaults.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>

Q_IMPORT_QML_PLUGIN(NimbrelToolsPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelPlatformPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelLocalizationPlugin)
Q_IMPORT_QML_PLUGIN(NimbrelSettingsPlugin)

using nimbrel::bench::measure;

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10;

    // The price service's stand-in: every request gets the same three prices.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    QObject::connect(&server, &QTcpServer::newConnection, [&server] {
        while (QTcpSocket* socket = server.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                socket->readAll();
                const QByteArray body = R"({"bitcoin":{"usd":67250.4,"usd_24h_change":1.2},)"
                                        R"("ethereum":{"usd":3420,"usd_24h_change":-0.5},)"
                                        R"("binancecoin":{"usd":578.4,"usd_24h_change":0}})";
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                              "Content-Length: " +
                              QByteArray::number(body.size()) + "\r\n\r\n" + body);
            });
        }
    });

    nimbrel::MemoryUserDefaults defaults;
    nimbrel::SettingsEnvironment env = nimbrel::SettingsEnvironment::system();
    env.defaults = &defaults;
    nimbrel::Settings settings(nimbrel::Settings::Template{}, env);
    settings.setTickerEnabled(true);
    nimbrel::HttpClient http;
    nimbrel::TickerController ticker(
        http, nimbrel::Scheduler::main(),
        QUrl(QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort())));
    ticker.configure(&settings);
    ticker.refresh();
    measure(1);
    if (ticker.count() != 3) {
        std::fprintf(stderr, "ticker views: no quotes from the stand-in\n");
        return 1;
    }

    QQmlEngine engine;
    nimbrel::registerQmlModules(engine);
    QQmlComponent component(&engine);
    component.setData(R"(
import QtQuick
import Nimbrel.Tools
Row {
    property var settings
    property var ticker
    TickerView { width: 240; height: 130; ticker: parent.ticker; settings: parent.settings }
    MiniTickerView { ticker: parent.ticker }
}
)",
                      QUrl(QStringLiteral("qrc:/bench/TickerViews.qml")));
    auto* root = qobject_cast<QQuickItem*>(component.createWithInitialProperties(
        {{QStringLiteral("settings"), QVariant::fromValue<QObject*>(&settings)},
         {QStringLiteral("ticker"), QVariant::fromValue<QObject*>(&ticker)}}));
    if (!root) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    QQuickWindow window;
    window.resize(400, 130);
    window.setColor(Qt::black);
    root->setParentItem(window.contentItem());
    window.show();
    measure(1); // first frames, fonts
    std::printf("ticker views: column and compact coin shown: CPU %.1f %% of one core\n",
                measure(seconds));
    window.hide();
    std::printf("ticker views: same views hidden: CPU %.1f %% of one core\n", measure(seconds / 2));
    return 0;
}
