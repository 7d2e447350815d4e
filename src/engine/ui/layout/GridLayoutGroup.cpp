/*
 * Computes how much room a grid of equal cells needs and then places the children in it. The
 * horizontal input pass collects the children through the base class, and the later passes reuse
 * that list. Widths are reported from column counts and heights from row counts. The horizontal
 * set pass gives each child its anchors and cell size, and the vertical one works out the grid's
 * shape and positions on both axes.
 */
#include "engine/ui/layout/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace engine {

namespace {
// Rounds up for a positive b: 7 children in 3 columns give (7 + 2) / 3 = 3 rows. A divisor of zero
// or less returns a instead of dividing.
int32_t CeilDiv(int32_t a, int32_t b) { return b <= 0 ? a : (a + b - 1) / b; }

// How many cells of `cell` with `gap` between them fit in `space`.
int32_t CellsThatFit(float space, float cell, float gap) {
    if (cell + gap <= 0.0f) return INT_MAX;
    // n cells have only n - 1 gaps, so one gap is added to the space before dividing. With space
    // 320, cell 100 and gap 10 this is 330.001 / 110, so 3 cells. The 0.001 keeps rounding error
    // from losing a cell that fits exactly, and at least one cell is returned however small the
    // space.
    return std::max(1, static_cast<int32_t>(std::floor((space + gap + 0.001f) / (cell + gap))));
}
}  // namespace

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    const int32_t count = static_cast<int32_t>(rectChildren().size());
    int32_t minColumns = 1, preferredColumns = 1;
    if (constraint_ == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = constraintCount_;
    } else if (constraint_ == Constraint::FixedRowCount) {
        minColumns = preferredColumns = CeilDiv(count, constraintCount_);
    } else {
        minColumns = 1;
        // Prefers a roughly square block: 10 children give ceil(3.16) = 4 columns.
        preferredColumns = static_cast<int32_t>(std::ceil(std::sqrt(static_cast<float>(count))));
    }
    const float pad = static_cast<float>(padding_.horizontal());
    // Each column brings one spacing and the last one is taken off again: 3 columns of 100 with
    // spacing 10 and padding 20 need 20 + 330 - 10 = 340. The flexible size of -1 means "not
    // given".
    SetLayoutInputForAxis(pad + (cellSize_.x + spacing_.x) * static_cast<float>(minColumns) - spacing_.x,
                          pad + (cellSize_.x + spacing_.x) * static_cast<float>(preferredColumns) - spacing_.x, -1.0f, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    const int32_t count = static_cast<int32_t>(rectChildren().size());
    int32_t rows = 1;
    if (constraint_ == Constraint::FixedColumnCount) {
        rows = CeilDiv(count, constraintCount_);
    } else if (constraint_ == Constraint::FixedRowCount) {
        rows = constraintCount_;
    } else {
        RectTransform* rt = rectTransform();
        const float width = rt ? rt->rect().width : 0.0f;
        // Reads the group's actual width, so this must run after the horizontal set pass has
        // settled it.
        const int32_t columns = CellsThatFit(width - static_cast<float>(padding_.horizontal()), cellSize_.x, spacing_.x);
        rows = CeilDiv(count, columns);
    }
    const float space = static_cast<float>(padding_.vertical()) + (cellSize_.y + spacing_.y) * static_cast<float>(rows) - spacing_.y;
    SetLayoutInputForAxis(space, space, -1.0f, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() { SetCellsAlongAxis(0); }
void GridLayoutGroup::SetLayoutVertical() { SetCellsAlongAxis(1); }

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    const auto& children = rectChildren();
    const int32_t count = static_cast<int32_t>(children.size());
    if (axis == 0) {
        // Sizes first (the horizontal pass); positions need both axes and come in the vertical pass.
        for (RectTransform* child : children) {
            Vector2 aMin = child->anchorMin(), aMax = child->anchorMax();
            if (aMin.x != 0.0f || aMin.y != 1.0f) child->anchorMin({0.0f, 1.0f});
            if (aMax.x != 0.0f || aMax.y != 1.0f) child->anchorMax({0.0f, 1.0f});
            Vector2 sd = child->sizeDelta();
            if (sd.x != cellSize_.x || sd.y != cellSize_.y) child->sizeDelta(cellSize_);
        }
        return;
    }
    RectTransform* rt = rectTransform();
    // The clamps below use count as an upper bound with 1 as the lower, so an empty group must
    // leave here.
    if (!rt || count == 0) return;
    const Vector2 size = rt->rect().size();
    int32_t columns = 1, rows = 1;
    if (constraint_ == Constraint::FixedColumnCount) {
        columns = constraintCount_;
        rows = count > columns ? CeilDiv(count, columns) : 1;
    } else if (constraint_ == Constraint::FixedRowCount) {
        rows = constraintCount_;
        columns = count > rows ? CeilDiv(count, rows) : 1;
    } else {
        columns = CellsThatFit(size.x - static_cast<float>(padding_.horizontal()), cellSize_.x, spacing_.x);
        rows = CellsThatFit(size.y - static_cast<float>(padding_.vertical()), cellSize_.y, spacing_.y);
    }
    // Splits the corner's number into a right bit and a lower bit, e.g. LowerLeft = 2 gives
    // cornerX 0 and cornerY 1. The enum values must keep this order.
    const int32_t cornerX = static_cast<int32_t>(startCorner_) % 2;
    const int32_t cornerY = static_cast<int32_t>(startCorner_) / 2;
    int32_t perLine = 0, usedColumns = 0, usedRows = 0;
    if (startAxis_ == Axis::Horizontal) {
        // At least 1, since perLine is the divisor for the cell indices.
        perLine = std::max(1, columns);
        usedColumns = std::clamp(columns, 1, count);
        usedRows = std::clamp(rows, 1, CeilDiv(count, perLine));
    } else {
        perLine = std::max(1, rows);
        usedRows = std::clamp(rows, 1, count);
        usedColumns = std::clamp(columns, 1, CeilDiv(count, perLine));
    }
    const Vector2 required{static_cast<float>(usedColumns) * cellSize_.x + static_cast<float>(usedColumns - 1) * spacing_.x,
                           static_cast<float>(usedRows) * cellSize_.y + static_cast<float>(usedRows - 1) * spacing_.y};
    const Vector2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
    for (int32_t i = 0; i < count; ++i) {
        int32_t x = 0, y = 0;
        if (startAxis_ == Axis::Horizontal) {
            x = i % perLine;
            y = i / perLine;
        } else {
            x = i / perLine;
            y = i % perLine;
        }
        // Mirrors the index within the used cells. With 5 children in 3 columns from UpperRight,
        // child 3 has x = 0, y = 1 and moves to x = 2.
        if (cornerX == 1) x = usedColumns - 1 - x;
        if (cornerY == 1) y = usedRows - 1 - y;
        SetChildAlongAxis(children[i], 0, start.x + (cellSize_.x + spacing_.x) * static_cast<float>(x), cellSize_.x, 1.0f);
        SetChildAlongAxis(children[i], 1, start.y + (cellSize_.y + spacing_.y) * static_cast<float>(y), cellSize_.y, 1.0f);
    }
}

}  // namespace engine
