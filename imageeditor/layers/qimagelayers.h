#pragma once
// The layer stack of an image document as a list model; row 0 is the top
// layer and a new layer always enters at row 0.

#include <QAbstractListModel>
#include <QList>

class QImageCanvas;
class QImageLayer;

class QImageLayers : public QAbstractListModel
{
    Q_OBJECT
public:
    explicit QImageLayers(QImageCanvas* canvas);
    ~QImageLayers() override;

    int count() const { return int(m_layers.size()); }
    QImageLayer* layer(int row) const { return m_layers.at(row); }
    int indexOf(QImageLayer* layer) const { return int(m_layers.indexOf(layer)); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The caller's reference becomes the list's.
    void insert(QImageLayer* layer, bool undoable);
    void removeAt(int row, bool undoable);
    void remove(QImageLayer* layer, bool undoable);
    // Also clears the undo history, so a cleared document keeps no layer alive.
    void clear();

signals:
    void changed();

private:
    QImageCanvas* m_canvas;
    QList<QImageLayer*> m_layers;
};
