// Start-up points the client at the cloud host that the product file names, and at no host else.

#include "test_cloud_env.h"

#include "mc/users/mc_customized.h"
#include "support/vym_service_env.h"

TEST_F(CloudTest, StartupTakesTheHostOfTheProductFileOnly)
{
    const struct {
        std::string cloudweb;
        int login;
        int requests;
    } cases[] = {
        {m_oStandIn.CloudHost(), 0, 1},
        // No built-in host: without one in the product file nothing is reached.
        {"", 2035, 0},
    };
    CopyShippedFolders();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cloudweb);
        QFile product(AppPath("res/product.xml"));
        ASSERT_TRUE(product.open(QIODevice::WriteOnly | QIODevice::Truncate));
        product.write(("<root><customized>1</customized><cloudweb>" + c.cloudweb + "</cloudweb></root>").c_str());
        product.close();
        CCustomizedProduct::ReleaseInstance();
        ASSERT_TRUE(m_oStandIn.Clear());
        ServiceRun service;
        ASSERT_EQ(service.Start(), 0);
        EXPECT_EQ(Client()->Login(kCloudUser, kCloudPassword), c.login);
        EXPECT_EQ(Requests().size(), c.requests);
        service.Stop();
    }
    CCustomizedProduct::ReleaseInstance();
}
