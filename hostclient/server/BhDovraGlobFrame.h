// BhDovraGlobFrame: the globs of one frame as the host application hands them to the realtime server.
#pragma once

#include "toolkit/BtDArray.h"

namespace BhDovraProtocol {

/// The glob lists of all cameras of one frame.
class AbstractGlobFrame {
public:
    /// The globs of one camera, in the frame's order.
    class GlobList {
    public:
        virtual int count() const = 0;
        /// Glob i (0 to count() - 1) in glob coordinates.
        virtual float x(int i) const = 0;
        virtual float y(int i) const = 0;
        /// The 16-bit value that travels with glob i.
        virtual int value(int i) const = 0;

    protected:
        ~GlobList() = default;
    };

    /// Is shown one camera's glob list.
    class GlobListVisitor {
    public:
        virtual void visit(const GlobList& globs) = 0;

    protected:
        ~GlobListVisitor() = default;
    };

    virtual int cameraCount() const = 0;
    /// Shows visitor the glob list of camera (0 to cameraCount() - 1), once.
    virtual void visitGlobList(int camera, GlobListVisitor& visitor) const = 0;

protected:
    ~AbstractGlobFrame() = default;
};

/// The frame one client sees: its camera i is camera cameras[i] of the underlying frame. A camera
/// index that the underlying frame does not have shows an empty list. Neither the frame nor the
/// list is owned; both must outlive this object.
class ClientGlobs final : public AbstractGlobFrame {
public:
    ClientGlobs(const AbstractGlobFrame& frame, const BtDArray<int>& cameras);

    /// The length of the camera list.
    int cameraCount() const override;
    void visitGlobList(int camera, GlobListVisitor& visitor) const override;
    /// The underlying frame's camera behind client camera i.
    int serverCamera(int camera) const;

private:
    const AbstractGlobFrame* frame;
    const BtDArray<int>* cameras;
};

}  // namespace BhDovraProtocol
