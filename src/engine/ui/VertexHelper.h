#pragma once
// The mesh a UI graphic builds: vertices in the element's local space with colours and texture
// coordinates, and triangles. Kept by the graphic between rebuilds, so rebuilding reuses its storage.
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class VertexHelper {
public:
    void Clear() {
        vertices_.clear();
        indices_.clear();
    }
    int32_t currentVertCount() const { return static_cast<int32_t>(vertices_.size()); }
    int32_t currentIndexCount() const { return static_cast<int32_t>(indices_.size()); }

    void AddVert(const Vector3& position, const Color32& color, const Vector2& uv) {
        vertices_.push_back(UIVertex{position, color, uv});
    }
    void AddVert(const UIVertex& v) { vertices_.push_back(v); }
    void AddTriangle(int32_t a, int32_t b, int32_t c) {
        indices_.push_back(a);
        indices_.push_back(b);
        indices_.push_back(c);
    }
    // Four corners in order (bottom-left, top-left, top-right, bottom-right), as two triangles.
    void AddQuad(const Vector2& min, const Vector2& max, const Color32& color, const Vector2& uvMin,
                 const Vector2& uvMax) {
        const int32_t start = currentVertCount();
        AddVert({min.x, min.y, 0.0f}, color, {uvMin.x, uvMin.y});
        AddVert({min.x, max.y, 0.0f}, color, {uvMin.x, uvMax.y});
        AddVert({max.x, max.y, 0.0f}, color, {uvMax.x, uvMax.y});
        AddVert({max.x, min.y, 0.0f}, color, {uvMax.x, uvMin.y});
        AddTriangle(start, start + 1, start + 2);
        AddTriangle(start + 2, start + 3, start);
    }

    const std::vector<UIVertex>& vertices() const { return vertices_; }
    std::vector<UIVertex>& mutableVertices() { return vertices_; }
    std::vector<UIVertex>& vertices() { return vertices_; }
    const std::vector<int32_t>& indices() const { return indices_; }

private:
    std::vector<UIVertex> vertices_;
    std::vector<int32_t> indices_;
};

}  // namespace engine
