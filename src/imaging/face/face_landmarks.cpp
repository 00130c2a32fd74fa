#include "imaging/face/face_landmarks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dlib/image_processing/shape_predictor.h>
#include <dlib/serialize.h>

#include <cmath>
#include <fstream>
#include <map>
#include <mutex>

namespace {

// A grey QImage seen through dlib's generic image interface, without a copy.
struct GreyView {
    const unsigned char* data = nullptr;
    long rows = 0;
    long columns = 0;
    long step = 0;
};

// dlib finds these beside the type.
long num_rows(const GreyView& view) { return view.rows; }
long num_columns(const GreyView& view) { return view.columns; }
const void* image_data(const GreyView& view) { return view.data; }
long width_step(const GreyView& view) { return view.step; }

} // namespace

namespace dlib {
template <>
struct image_traits<GreyView> {
    using pixel_type = unsigned char;
};
} // namespace dlib

namespace {

constexpr int kPointCount = 68;
// Faces narrower than this (in pixels) hold too little for the model.
constexpr double kLeastFaceSide = 24.0;
// A box placed from the points it gave is placed again from its own points:
// the second placing starts from a box of the model's kind.
constexpr int kPlacings = 2;

dlib::rectangle Box(const QRectF& r)
{
    return dlib::rectangle(std::lround(r.left()), std::lround(r.top()), std::lround(r.right()),
                           std::lround(r.bottom()));
}

} // namespace

QStringList LandmarkModelFolders()
{
    return {QStringLiteral("/usr/share/dlib"), QStringLiteral("/usr/local/share/dlib")};
}

struct LandmarkModel::Data {
    dlib::shape_predictor predictor;
    // The model's mean shape within its box, (0,0) the box's top left and
    // (1,1) its bottom right: where it starts, so a box that puts the
    // placed points where the mean shape lies is a box of the model's kind.
    std::array<QPointF, kPointCount> meanShape;
};

LandmarkModel::LandmarkModel() : data_(std::make_unique<Data>()) {}
LandmarkModel::~LandmarkModel() = default;

std::shared_ptr<const LandmarkModel> LandmarkModel::Read(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return nullptr;
    std::shared_ptr<LandmarkModel> model(new LandmarkModel());
    try {
        std::ifstream in(QFile::encodeName(path).toStdString(), std::ios::binary);
        if (!in)
            return nullptr;
        dlib::deserialize(model->data_->predictor, in);
        if (model->data_->predictor.num_parts() != kPointCount)
            return nullptr;
        // The mean shape leads the file, after the format's version.
        std::ifstream again(QFile::encodeName(path).toStdString(), std::ios::binary);
        int version = 0;
        dlib::matrix<float, 0, 1> mean;
        dlib::deserialize(version, again);
        dlib::deserialize(mean, again);
        if (mean.size() != 2 * kPointCount)
            return nullptr;
        for (int i = 0; i < kPointCount; ++i)
            model->data_->meanShape[std::size_t(i)] = QPointF(mean(2 * i), mean(2 * i + 1));
    } catch (const std::exception&) {
        return nullptr; // dlib's serialization_error, or out of memory on a damaged size
    }
    return model;
}

std::optional<FaceLandmarks> LandmarkModel::mark(const QImage& gray, const QRectF& face) const
{
    if (gray.format() != QImage::Format_Grayscale8 || face.width() < kLeastFaceSide ||
        face.height() < kLeastFaceSide || !face.intersects(QRectF(gray.rect())))
        return std::nullopt;
    const GreyView view{gray.constBits(), gray.height(), gray.width(), gray.bytesPerLine()};
    FaceLandmarks marks;
    QRectF box = face;
    for (int placing = 0; placing < kPlacings; ++placing) {
        const dlib::full_object_detection shape = data_->predictor(view, Box(box));
        for (int i = 0; i < kPointCount; ++i)
            marks.points[std::size_t(i)] = QPointF(shape.part(unsigned(i)).x(), shape.part(unsigned(i)).y());
        // The box that maps the mean shape onto these points best (least
        // squares over a square box's corner and side).
        QPointF meanOfShape, meanOfPoints;
        for (int i = 0; i < kPointCount; ++i) {
            meanOfShape += data_->meanShape[std::size_t(i)];
            meanOfPoints += marks.points[std::size_t(i)];
        }
        meanOfShape /= kPointCount;
        meanOfPoints /= kPointCount;
        double along = 0.0, spread = 0.0;
        for (int i = 0; i < kPointCount; ++i) {
            const QPointF m = data_->meanShape[std::size_t(i)] - meanOfShape;
            const QPointF p = marks.points[std::size_t(i)] - meanOfPoints;
            along += m.x() * p.x() + m.y() * p.y();
            spread += m.x() * m.x() + m.y() * m.y();
        }
        const double side = spread > 0.0 ? along / spread : 0.0;
        if (!(side >= kLeastFaceSide) || !std::isfinite(side))
            return std::nullopt;
        box = QRectF(meanOfPoints - side * meanOfShape, QSizeF(side, side));
    }
    return marks;
}

QString LandmarkModelPath(const QStringList& folders)
{
    for (const QString& folder : folders) {
        const QString path = QDir(folder).filePath(QLatin1String(kLandmarkModelFile));
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

std::shared_ptr<const LandmarkModel> KeptLandmarkModel(const QString& path)
{
    static std::mutex reading;
    static std::map<QString, std::shared_ptr<const LandmarkModel>> kept;
    const std::lock_guard<std::mutex> lock(reading);
    const auto known = kept.find(path);
    if (known != kept.end())
        return known->second;
    return kept[path] = LandmarkModel::Read(path);
}
