/*
 * Keeps the username and password from construction and, in DoTask, hands them as UTF-8 C strings
 * to NimbraLogin, returning its result unchanged.
 */
#include "gui/discovery/dev_cloud_login_thread.h"

#include "api/api_service.h"

DevCloudLoginThread::DevCloudLoginThread(const QString& user, const QString& password)
    : m_strUser(user), m_strPassword(password)
{}

DevCloudLoginThread::~DevCloudLoginThread() = default;

int DevCloudLoginThread::DoTask()
{
    // The byte arrays live until the call returns, so the constData pointers stay valid throughout
    // it.
    const QByteArray user = m_strUser.toUtf8();
    const QByteArray password = m_strPassword.toUtf8();
    return CServiceManager::GetInstance()->NimbraLogin(user.constData(), password.constData());
}
