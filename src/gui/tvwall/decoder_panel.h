#pragma once

#include "common/common_observer.h"
#include "common/common_types.h"

#include <QModelIndex>
#include <QWidget>

class CEventBean;
class QAction;
class RelayChannel;
class RelayedEvent;
class TreeModel;

namespace Ui {
class DecoderPanel;
}

// The decoder side panel of the TV wall page: a filterable tree of the decoders and, below each
// online one, its output channels. A channel's row button offers to bind it to the wall's selected
// screen or to unbind it (the page does the binding, on bind_channel); channel rows drag onto wall
// panes. Device state and list events (0, 17) rebuild the tree.
class DecoderPanel : public QWidget, public IObserver<CEventBean>
{
    Q_OBJECT

public:
    static constexpr int kMenuButton = 100;

    explicit DecoderPanel(QWidget* parent = nullptr);
    ~DecoderPanel() override;

    // Any thread: hands the event to the relay.
    void Update(const CEventBean& event) override;
    // Rebuilds the tree from the service.
    void RefreshTree();

    TreeModel* GetModel() const { return m_pModel; }
    QAction* GetBindAction() const { return m_pBindAction; }
    QAction* GetUnbindAction() const { return m_pUnbindAction; }
    QAction* GetConfigAction() const { return m_pConfigAction; }

Q_SIGNALS:
    // true: bind the channel to the screen selected on the wall; false: unbind it.
    void bind_channel(bool bind, VY_ULONGLONG channel);
    void update_signal();

public Q_SLOTS:
    void on_pushTreeItemButton(long buttonId, QModelIndex& index);
    void on_Filter(const QString& text);
    void OnBind();
    void OnUnbind();
    void OnConfig();
    void OnUpdate();
    void OnMouseOverTreeButton(VY_INT buttonId);

private Q_SLOTS:
    void OnEventReport(const RelayedEvent& event);

private:
    Ui::DecoderPanel* m_ui;
    TreeModel* m_pModel = nullptr;
    QAction* m_pBindAction = nullptr;
    QAction* m_pUnbindAction = nullptr;
    QAction* m_pConfigAction = nullptr;
    RelayChannel* m_pRelay = nullptr;
};
