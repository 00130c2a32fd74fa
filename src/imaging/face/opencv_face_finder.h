#pragma once
// The face finder over OpenCV's Haar cascades: the frontal-face cascade for
// the face, the eye cascade in the face's upper half for the eye line, the
// face's mirror symmetry for the roll, the face's landmarks for the chin and
// the head's size (imaging/landmark_head.h), and the backdrop above the head
// for the hair top where it is clear (imaging/head_outline.h). The cascades
// are read from the system's data folders when the finder is made, the
// landmark model when the first face needs it.
#include "imaging/face/face_finder.h"
#include "imaging/face/face_landmarks.h"

#include <QString>
#include <QStringList>

#include <memory>

// The folders where the system keeps OpenCV's Haar cascades, most likely first.
QStringList CascadeFolders();

class OpenCvFaceFinder final : public FaceFinder {
public:
    // Reads the cascades from the first of `folders` that holds both.
    explicit OpenCvFaceFinder(const QStringList& folders = CascadeFolders(),
                              const QStringList& landmarkFolders = LandmarkModelFolders());
    ~OpenCvFaceFinder() override;
    OpenCvFaceFinder(const OpenCvFaceFinder&) = delete;
    OpenCvFaceFinder& operator=(const OpenCvFaceFinder&) = delete;

    // Whether the cascades were read and the landmark model is there;
    // without them every find is Unavailable.
    bool available() const;

    FaceResult find(const QImage& picture) override;

private:
    struct Cascades;
    std::unique_ptr<Cascades> cascades_;
    QString landmarkModelPath_; // read when the first face needs it
};

// The finder the program uses: the cascades from the system's data folders.
std::unique_ptr<FaceFinder> MakeSystemFaceFinder();

// How many threads OpenCV may use inside one search (for the whole process,
// so only where nothing else searches meanwhile: a benchmark timing one
// core); 0 gives back OpenCV's own choice. Returns the setting it replaces.
int SetThreadsPerSearch(int threads);
