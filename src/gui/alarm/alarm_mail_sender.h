#pragma once

#include <QObject>

#include <atomic>
#include <functional>

class CEmailLetter;
class QThread;

// Sends the alarm mails off the GUI thread: one worker on a thread of its own takes the letters in
// the order they were handed over and sends each with the stored mail settings; none is dropped
// while the sender lives. A failed letter is logged with its result code and not retried; the
// operator sees nothing. The destructor lets the letter in progress end (the mail client's own
// time-outs bound it) and drops those still waiting.
class AlarmMailSender : public QObject
{
    Q_OBJECT

public:
    // How a letter goes out; the service's SendMail unless a test puts another in.
    using SendFunction = std::function<int(CEmailLetter& letter)>;

    explicit AlarmMailSender(QObject* parent = nullptr);
    ~AlarmMailSender() override;

    // GUI thread. Before the first letter only.
    void SetSendFunction(SendFunction send);

    // Any thread: queues a copy behind the letters handed over before.
    void Send(const CEmailLetter& letter);

    // Letters sent, and of those how many failed (any thread).
    int GetSentCount() const { return m_nSent.load(); }
    int GetFailedCount() const { return m_nFailed.load(); }

Q_SIGNALS:
    // From the worker's thread, once per letter: the send's result code.
    void letter_done(int result);

private:
    void SendNow(CEmailLetter& letter);

    QThread* m_pThread = nullptr;
    QObject* m_pWorker = nullptr;
    SendFunction m_fnSend;
    std::atomic<bool> m_bStopping{false};
    std::atomic<int> m_nSent{0};
    std::atomic<int> m_nFailed{0};
};
