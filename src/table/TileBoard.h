#pragma once
// What the meld and claim routines need of the table: the 84 tile pictures and the table's
// own routines over them. The table provides it over its view; tests use a plain fake.
namespace cpq {

class TileBoard {
public:
    virtual ~TileBoard() = default;
    virtual double left(int image) const = 0;
    virtual double top(int image) const = 0;
    virtual double width(int image) const = 0;
    virtual double height(int image) const = 0;
    virtual void move(int image, double left, double top, double width, double height) = 0;
    virtual void setVisible(int image, bool on) = 0;
    virtual void toFront(int image) = 0;
    virtual void toBack(int image) = 0;
    virtual void setTilePicture(int image, int picture) = 0; // SetTilePicture
    virtual void sortHand(int seatPos, int count) = 0;        // SortHand
    virtual void highlightHintTiles(int list) = 0;            // HighlightHintTiles
};

inline bool isImageIndex(int i) { return i >= 0 && i < 84; }
inline bool isSlotIndex(int i) { return i >= 0 && i < 18; }

} // namespace cpq
