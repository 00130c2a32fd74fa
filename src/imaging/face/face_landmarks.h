#pragma once
// The face's landmarks: 68 points in the iBUG 300-W mark-up (jaw 0–16,
// brows 17–26, nose 27–35, eyes 36–47, mouth 48–67) placed on a face the
// finder found, by the 68-point shape model that ships with dlib (a cascade
// of regression trees over pixel differences: a few milliseconds a face).
// The model is a data file found at run time, as the cascades are.
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>

struct FaceLandmarks {
    std::array<QPointF, 68> points;
};

// The file's name, and the folders where the system keeps it, most likely first.
inline constexpr char kLandmarkModelFile[] = "shape_predictor_68_face_landmarks.dat";
QStringList LandmarkModelFolders();

// The shape model, read once; placing landmarks only reads it, so threads
// share one.
class LandmarkModel {
public:
    // The model in `path`; none when the file is missing, damaged or not a
    // 68-point model.
    static std::shared_ptr<const LandmarkModel> Read(const QString& path);
    ~LandmarkModel();
    LandmarkModel(const LandmarkModel&) = delete;
    LandmarkModel& operator=(const LandmarkModel&) = delete;

    // The landmarks of the face near `face` in `gray` (Format_Grayscale8).
    // The model was made for boxes of its own kind, so the points it places
    // in the given box set the box for a second, final placing. None for a
    // box too small to hold a face or not on the picture.
    std::optional<FaceLandmarks> mark(const QImage& gray, const QRectF& face) const;

private:
    LandmarkModel();
    struct Data;
    std::unique_ptr<Data> data_;
};

// The path of the model file in the first of `folders` that holds one; empty
// when none does. Cheap: the file is not read.
QString LandmarkModelPath(const QStringList& folders = LandmarkModelFolders());

// The model in `path`, read on the first call for that path and kept for the
// process (reading takes about a second, so it waits until a face needs it);
// none when the file cannot be read as one.
std::shared_ptr<const LandmarkModel> KeptLandmarkModel(const QString& path);
