#include "ui/network_image.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>
#include <optional>

#include "clocked_root.h"
#include "coro_test.h"
#include "fakes/fake_server.h"
#include "loopback.h"
#include "route/kiosk_root.h"
#include "services/detached_task.h"
#include "services/image_cache.h"
#include "test_clock.h"

namespace {

const QHostAddress host = testHost(30);
quint16 kPort = 0;  // the system gives it when the test starts

QUrl at(const QString& path) {
  QUrl url;
  url.setScheme("http");
  url.setHost(host.toString());
  url.setPort(kPort);
  url.setPath(path);
  return url;
}

// A plain or noisy picture in the format.
QByteArray picture(const char* format, int width, int height, bool noisy) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::darkCyan);
  if (noisy) {
    auto* random = QRandomGenerator::global();
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) image.setPixel(x, y, random->generate());
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes;
}

QByteArray png(int width, int height, bool noisy = false) {
  return picture("PNG", width, height, noisy);
}

// Noisy: most of its bytes are the scan.
QByteArray jpeg(int width, int height) { return picture("JPG", width, height, true); }

FakeReply image(QByteArray bytes, int status = 200) {
  FakeReply reply = FakeReply::text(std::move(bytes), status);
  reply.contentType = "image/png";
  return reply;
}

// Shows the address and waits until it has loaded or failed.
NetworkImage::State show(NetworkImage& view, const QString& url) {
  view.setUrl(url);
  spinUntil([&view] { return view.state() != NetworkImage::State::Loading; });
  return view.state();
}

}  // namespace

class NetworkImageTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    root_.emplace(onClock(clock_));
    server_ = std::make_unique<FakeServer>(clock_, host, 0);
    QVERIFY2(server_->listen(), qPrintable(server_->errorString()));
    kPort = server_->port();
  }
  void init() {
    clock_.restart();
    server_->reset();
    cacheDir_ = std::make_unique<QTemporaryDir>();
    images().setDirectory(cacheDir_->path() + "/images");
    images().setLimits(ImageLimits{});
    images().clearMemory();
  }

  void refusesWhatIsNoImage_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<FakeReply>("reply");
    QTest::newRow("garbage bytes")
        << "/garbage.png" << image(QByteArray("\x89PNG\r\n\x1a\n\xff\x00garbage", 18));
    QTest::newRow("text as image") << "/text.jpg" << image("<html>not found</html>");
    QTest::newRow("empty body") << "/empty.png" << image(QByteArray());
    QTest::newRow("too wide") << "/wide.png" << image(png(5000, 2));
    QTest::newRow("too high") << "/high.png" << image(png(2, 4097));
    QTest::newRow("error status") << "/missing.png" << image(png(10, 10), 404);
    QTest::newRow("connection dropped") << "/drop.png" << [] {
      FakeReply reply = image(png(10, 10));
      reply.drop = true;
      return reply;
    }();
  }
  void refusesWhatIsNoImage() {
    QFETCH(QString, path);
    QFETCH(FakeReply, reply);
    server_->answer("GET", path, reply);
    NetworkImage view(images());
    QCOMPARE(show(view, at(path).toString()), NetworkImage::State::Failed);
    QVERIFY(view.image().isNull());
    QVERIFY(!server_->requests().empty());  // a dropped GET may be retried once by Qt
    QVERIFY(!QFile::exists(images().diskPath(at(path))));  // nothing cached
    view.grab();                                           // draws the placeholder
  }

  void fetchesOnlyHttpAndHttps_data() {
    QTest::addColumn<QString>("url");
    QTest::newRow("file") << QUrl::fromLocalFile(QString(KIOSK_TEST_DATA)).toString();
    QTest::newRow("ftp") << "ftp://" + host.toString() + "/a.png";
    QTest::newRow("data") << "data:image/png;base64," + QString::fromLatin1(png(4, 4).toBase64());
    QTest::newRow("no host") << "http:///a.png";
    QTest::newRow("not an address") << "::not a url::";
  }
  void fetchesOnlyHttpAndHttps() {
    QFETCH(QString, url);
    NetworkImage view(images());
    QCOMPARE(show(view, url), NetworkImage::State::Failed);
    QVERIFY(server_->requests().empty());
  }

  void refusesBodiesOverTheByteLimit() {
    const QByteArray big = png(64, 64, true);
    QVERIFY(big.size() > 4096);
    images().setLimits(ImageLimits{4096, 4096, 4096});
    server_->answer("GET", "/big.png", image(big));
    NetworkImage view(images());
    QCOMPARE(show(view, at("/big.png").toString()), NetworkImage::State::Failed);
  }

  // Servers that never end an image, or end it short: the view shows its placeholder by the
  // image's time-outs on the kiosk clock (silence, or the whole download however it drips), or at
  // once, and nothing is cached. endsAtMs is where the clock stands when the view has failed; a
  // step of the wall clock as the download starts moves neither time-out.
  void faultyDownloadsEndInThePlaceholder_data() {
    QTest::addColumn<FakeReply>("reply");
    QTest::addColumn<int>("endsAtMs");
    QTest::addColumn<int>("stepMs");
    const ImageLimits limits;
    FakeReply silent = FakeReply::silence();
    FakeReply dripping = FakeReply::endless(1000);
    dripping.contentType = "image/png";
    FakeReply huge = FakeReply::announcing(10'000'000'000);
    huge.contentType = "image/png";
    const QByteArray whole = jpeg(256, 256);
    const int hourMs = 3600000;
    QTest::newRow("silent") << silent << limits.idleMs << 0;
    QTest::newRow("dripping") << dripping << limits.totalMs << 0;
    QTest::newRow("dripping, clock set back 1 h") << dripping << limits.totalMs << -hourMs;
    QTest::newRow("dripping, clock set forward 1 h") << dripping << limits.totalMs << hourMs;
    QTest::newRow("announcing 10 GB") << huge << 0 << 0;
    QTest::newRow("first half of a JPEG, as its whole length")
        << image(whole.left(whole.size() / 2)) << 0 << 0;
    QTest::newRow("JPEG without its end") << image(whole.chopped(2)) << 0 << 0;
  }
  void faultyDownloadsEndInThePlaceholder() {
    QFETCH(FakeReply, reply);
    QFETCH(int, endsAtMs);
    QFETCH(int, stepMs);
    TestClock& clock = clock_;
    server_->answer("GET", "/faulty.png", reply);
    NetworkImage view(images());
    view.setUrl(at("/faulty.png"));
    QVERIFY(spinUntil([this] { return !server_->requests().empty(); }));
    clock.setNow(clock.now().addMSecs(stepMs));
    int movedMs = 0;
    const auto loading = [&view] { return view.state() == NetworkImage::State::Loading; };
    // Short real waits between steps of the clock; once it stands where the view must have
    // failed, time for the answer's last bytes to cross the socket on a busy machine.
    while (!spinUntil([&] { return !loading(); }, movedMs >= endsAtMs ? 5000 : 20) &&
           movedMs <= endsAtMs) {
      clock.advance(1000);
      movedMs += 1000;
    }
    QCOMPARE(view.state(), NetworkImage::State::Failed);
    QCOMPARE(movedMs, endsAtMs);
    QVERIFY(view.image().isNull());
    QVERIFY(!QFile::exists(images().diskPath(at("/faulty.png"))));
  }

  // Connections held by silent images are given up at the time-out: a good image asked for
  // after them (Qt opens six connections a host) still arrives.
  void silentImagesFreeTheirConnections() {
    TestClock& clock = clock_;
    server_->on("GET", "/silent/*", [](const RecordedRequest&) { return FakeReply::silence(); });
    server_->answer("GET", "/good.png", image(png(8, 8)));
    std::vector<std::unique_ptr<NetworkImage>> silent;
    for (int i = 0; i < 6; ++i) {
      silent.push_back(std::make_unique<NetworkImage>(images()));
      silent.back()->setUrl(at(QString("/silent/%1.png").arg(i)));
    }
    QVERIFY(spinUntil([this] { return server_->requests().size() == 6; }));
    const int idleMs = ImageLimits{}.idleMs;
    clock.advance(idleMs / 2);
    NetworkImage good(images());
    good.setUrl(at("/good.png"));
    const auto goodDone = [&good] { return good.state() != NetworkImage::State::Loading; };
    QVERIFY(!spinUntil(goodDone, 100));  // waits for a connection
    clock.advance(idleMs - idleMs / 2);
    QVERIFY(spinUntil(goodDone));
    QCOMPARE(good.state(), NetworkImage::State::Loaded);
    for (const auto& view : silent) QCOMPARE(view->state(), NetworkImage::State::Failed);
  }

  // Large pictures are decoded at the size they are shown at: eight tiles of 200 x 120 given
  // 4096 x 4096 pictures hold a few hundred KiB, not 512 MiB; without a size a picture is decoded
  // no larger than the screen.
  void decodesAtTheShownSize_data() {
    QTest::addColumn<int>("views");
    QTest::addColumn<QSize>("shown");
    QTest::addColumn<QSize>("decoded");
    QTest::newRow("eight tiles") << 8 << QSize(200, 120) << QSize(200, 200);
    QTest::newRow("banner") << 1 << QSize(1080, 400) << QSize(1080, 1080);
    QTest::newRow("larger than the picture") << 1 << QSize(8000, 8000) << QSize(1920, 1920);
    QTest::newRow("no size yet") << 1 << QSize() << QSize(1920, 1920);
  }
  void decodesAtTheShownSize() {
    QFETCH(int, views);
    QFETCH(QSize, shown);
    QFETCH(QSize, decoded);
    static const QByteArray large = png(4096, 4096);
    server_->on("GET", "/large/*", [](const RecordedRequest&) { return image(large); });
    std::vector<std::unique_ptr<NetworkImage>> tiles;
    for (int i = 0; i < views; ++i) {
      tiles.push_back(std::make_unique<NetworkImage>(images()));
      if (shown.isValid()) tiles.back()->resize(shown);
      tiles.back()->setUrl(at(QString("/large/%1.png").arg(i)));
    }
    QVERIFY(spinUntil(
        [&] {
          return std::all_of(tiles.begin(), tiles.end(), [](const auto& tile) {
            return tile->state() != NetworkImage::State::Loading;
          });
        },
        60000));  // full-size PNGs decode slowly on a busy machine
    qint64 held = 0;
    for (const auto& tile : tiles) {
      QCOMPARE(tile->state(), NetworkImage::State::Loaded);
      QCOMPARE(tile->image().size(), decoded);
      held += tile->image().sizeInBytes();
    }
    QCOMPARE(held, qint64(views) * decoded.width() * decoded.height() * 4);
  }

  void loadsCachesOnDiskAndSharesOneDownload() {
    server_->answer("GET", "/banner.png", image(png(40, 30)));
    // Backslashes in a server's address count as "/".
    const QString written = at("/banner.png").toString().replace("/banner.png", "\\banner.png");
    NetworkImage first(images());
    NetworkImage second(images());
    first.setUrl(written);
    second.setUrl(at("/banner.png"));
    spinUntil([&] {
      return first.state() != NetworkImage::State::Loading &&
             second.state() != NetworkImage::State::Loading;
    });
    QCOMPARE(first.state(), NetworkImage::State::Loaded);
    QCOMPARE(second.image().size(), QSize(40, 30));
    QCOMPARE(server_->requests().size(), std::size_t(1));
    QVERIFY(QFile::exists(images().diskPath(at("/banner.png"))));

    // From the disk when memory is cleared and the server has nothing any more.
    server_->reset();
    images().clearMemory();
    NetworkImage third(images());
    QCOMPARE(show(third, at("/banner.png").toString()), NetworkImage::State::Loaded);
    QVERIFY(server_->requests().empty());
  }

  // The memory cache keeps the pictures of tiles and banners; a screen-sized one is kept only by
  // what shows it and comes from the disk when it is shown again.
  void memoryKeepsOnlyPicturesUpToTheirBound_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("kept");
    QTest::newRow("a tile") << QSize(480, 360) << true;
    QTest::newRow("a banner") << QSize(1080, 420) << true;
    QTest::newRow("a screen") << QSize(1080, 1920) << false;
  }
  void memoryKeepsOnlyPicturesUpToTheirBound() {
    QFETCH(QSize, size);
    QFETCH(bool, kept);
    server_->answer("GET", "/ad.png", image(png(size.width(), size.height())));
    QCOMPARE(loaded(at("/ad.png")).size(), size);
    // Without its file on disk, only the memory cache can give it at once.
    QVERIFY(QFile::remove(images().diskPath(at("/ad.png"))));
    server_->reset();
    QCOMPARE(!loaded(at("/ad.png")).isNull(), kept);
    QCOMPARE(server_->requests().size(), std::size_t(kept ? 0 : 1));
  }

  // A stretched picture is kept at the size it is drawn at; grown, it is decoded again at the
  // new size instead of being enlarged from the smaller one.
  void aStretchedPictureFollowsItsSize() {
    server_->answer("GET", "/welcome.png", image(png(1080, 1920)));
    NetworkImage view(images());
    view.setFit(NetworkImage::Fit::Fill);
    view.resize(540, 760);
    view.show();  // a hidden widget hears of its new size only when shown
    QCOMPARE(show(view, at("/welcome.png").toString()), NetworkImage::State::Loaded);
    (void)view.grab();
    QCOMPARE(view.image().size(), QSize(540, 760));
    view.resize(1080, 1520);
    QVERIFY(spinUntil([&] { return view.state() == NetworkImage::State::Loaded; }));
    QCOMPARE(view.image().size(), QSize(1080, 1920));  // decoded to cover the new size
    (void)view.grab();
    QCOMPARE(view.image().size(), QSize(1080, 1520));
  }

  // A view gone before its image arrived: a view that joins at once shares the download still
  // under way; one that comes only after a turn of the event loop fetches anew, the lone
  // download having been aborted.
  void viewGoneBeforeTheAnswerIsSafe_data() {
    QTest::addColumn<bool>("turnBetween");
    QTest::addColumn<int>("requests");
    QTest::newRow("joined at once") << false << 1;
    QTest::newRow("alone for a turn") << true << 2;
  }
  void viewGoneBeforeTheAnswerIsSafe() {
    QFETCH(bool, turnBetween);
    QFETCH(int, requests);
    TestClock& clock = clock_;
    FakeReply slow = image(png(8, 8));
    slow.delayMs = 5000;
    server_->answer("GET", "/slow.png", slow);
    auto view = std::make_unique<NetworkImage>(images());
    view->setUrl(at("/slow.png"));
    QVERIFY(spinUntil([this] { return !server_->requests().empty(); }));
    view.reset();
    if (turnBetween) QCoreApplication::processEvents();
    NetworkImage later(images());
    later.setUrl(at("/slow.png"));
    QVERIFY(spinUntil([&] { return server_->requests().size() == std::size_t(requests); }));
    clock.advance(5000);
    QVERIFY(spinUntil([&later] { return later.state() != NetworkImage::State::Loading; }));
    QCOMPARE(later.state(), NetworkImage::State::Loaded);
    QCOMPARE(server_->requests().size(), std::size_t(requests));
  }

 private:
  ImageCache& images() { return root_->images(); }
  // What the image cache gives for the address once its load has ended.
  QImage loaded(const QUrl& url) {
    std::optional<QImage> out;
    runDetached(nullptr, "load",
                [](ImageCache& cache, QUrl url, std::optional<QImage>& out) -> QCoro::Task<> {
                  out = co_await cache.load(url);
                }(images(), url, out));
    spinUntil([&] { return out.has_value(); });
    return out.value_or(QImage());
  }

  TestClock clock_;                // the root's and the server's, fresh for each test
  std::optional<KioskRoot> root_;  // the real network; made once the paths are the test's
  std::unique_ptr<FakeServer> server_;
  std::unique_ptr<QTemporaryDir> cacheDir_;
};

QTEST_MAIN(NetworkImageTest)
#include "network_image_test.moc"
