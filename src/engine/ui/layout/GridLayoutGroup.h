#pragma once
// GridLayoutGroup: places the children in cells of cellSize with spacing between them, row by row
// (startAxis Horizontal) or column by column, starting at startCorner. The number of columns (rows)
// comes from the constraint: a fixed count, or as many as fit the group's width (Flexible). The filled
// block of cells is aligned in the group by childAlignment. Children are sized to the cell.
#include <cstdint>

#include "engine/math/Vector2.h"
#include "engine/serialize/EnumNames.h"
#include "engine/ui/layout/LayoutGroup.h"

namespace engine {

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner : int32_t { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis : int32_t { Horizontal = 0, Vertical = 1 };
    enum class Constraint : int32_t { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    Vector2 cellSize() const { return cellSize_; }
    void cellSize(const Vector2& s) { cellSize_ = s; }
    Vector2 spacing() const { return spacing_; }
    void spacing(const Vector2& s) { spacing_ = s; }
    Corner startCorner() const { return startCorner_; }
    void startCorner(Corner c) { startCorner_ = c; }
    Axis startAxis() const { return startAxis_; }
    void startAxis(Axis a) { startAxis_ = a; }
    Constraint constraint() const { return constraint_; }
    void constraint(Constraint c) { constraint_ = c; }
    int32_t constraintCount() const { return constraintCount_; }
    void constraintCount(int32_t n) { constraintCount_ = n < 1 ? 1 : n; }

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

    template <class F>
    static void Fields(F& f);

private:
    void SetCellsAlongAxis(int axis);

    Vector2 cellSize_{100.0f, 100.0f};
    Vector2 spacing_{0.0f, 0.0f};
    Corner startCorner_ = Corner::UpperLeft;
    Axis startAxis_ = Axis::Horizontal;
    Constraint constraint_ = Constraint::Flexible;
    int32_t constraintCount_ = 2;
};

inline EnumTable<GridLayoutGroup::Corner> EnumNames(GridLayoutGroup::Corner) {
    static constexpr EnumEntry<GridLayoutGroup::Corner> kNames[] = {
        {"UpperLeft", GridLayoutGroup::Corner::UpperLeft}, {"UpperRight", GridLayoutGroup::Corner::UpperRight},
        {"LowerLeft", GridLayoutGroup::Corner::LowerLeft}, {"LowerRight", GridLayoutGroup::Corner::LowerRight}};
    return kNames;
}
inline EnumTable<GridLayoutGroup::Axis> EnumNames(GridLayoutGroup::Axis) {
    static constexpr EnumEntry<GridLayoutGroup::Axis> kNames[] = {{"Horizontal", GridLayoutGroup::Axis::Horizontal},
                                                                  {"Vertical", GridLayoutGroup::Axis::Vertical}};
    return kNames;
}
inline EnumTable<GridLayoutGroup::Constraint> EnumNames(GridLayoutGroup::Constraint) {
    static constexpr EnumEntry<GridLayoutGroup::Constraint> kNames[] = {
        {"Flexible", GridLayoutGroup::Constraint::Flexible},
        {"FixedColumnCount", GridLayoutGroup::Constraint::FixedColumnCount},
        {"FixedRowCount", GridLayoutGroup::Constraint::FixedRowCount}};
    return kNames;
}

template <class F>
void GridLayoutGroup::Fields(F& f) {
    LayoutGroup::Fields(f);
    f("cellSize", &GridLayoutGroup::cellSize_)("spacing", &GridLayoutGroup::spacing_)(
        "startCorner", &GridLayoutGroup::startCorner_)("startAxis", &GridLayoutGroup::startAxis_)(
        "constraint", &GridLayoutGroup::constraint_)("constraintCount", &GridLayoutGroup::constraintCount_);
}

}  // namespace engine
